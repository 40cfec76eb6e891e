  drawSummary();
  drawTable();
  setUpChart();
  try {
    drawView();
  } finally {
    // Tests and the benchmark wait for this mark: the page has drawn. The
    // times are in milliseconds since the navigation started: when this
    // script started (the viewer library was parsed and run by then), and
    // when it had drawn everything.
    document.body.dataset.scriptStart = scriptStart.toFixed(0);
    document.body.dataset.drawnAt = performance.now().toFixed(0);
    document.body.dataset.state = 'drawn';
  }
})();
