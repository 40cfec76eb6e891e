  // ---- Segment table: the rows are drawn as they scroll into view, so
  // that thousands of segments cost no more than a screenful; a heading
  // sorts the rows by its column.

  const TABLE = { rowHeight: 27, spare: 12, drawAll: 400 };
  const SORT_KEYS = [
    { column: 0, key: 'number', word: 'segment number' },
    { column: 3, key: 'residues', word: 'length' },
    { column: 4, key: 'degree', word: 'degree' },
    { column: 5, key: 'bits', word: 'bits' },
    { column: 6, key: 'perResidue', word: 'bits per residue' },
  ];

  function tableRow(segment) {
    const row = document.createElement('tr');
    row.dataset.segment = String(segment.number);
    const first = element('td');
    const swatch = element('span', undefined, 'swatch');
    swatch.style.background = segment.colour;
    first.appendChild(swatch);
    first.appendChild(document.createTextNode(String(segment.number)));
    row.appendChild(first);
    [residueLabel(segment.first), residueLabel(segment.last), String(segment.residues),
      String(segment.degree), fixed(segment.bits, 1), fixed(segment.perResidue, 2)]
      .forEach(function (text) {
        row.appendChild(element('td', text));
      });
    if (segment.number === picked()) row.classList.add('picked');
    return row;
  }

  // A row standing in for those not drawn above or below the drawn ones.
  function spacerRow(height) {
    const row = element('tr', undefined, 'spacer');
    const cell = element('td');
    cell.colSpan = 7;
    cell.style.height = height + 'px';
    row.appendChild(cell);
    return row;
  }

  function sortedOrder(key, descending) {
    const order = segments.slice();
    order.sort(function (a, b) {
      const difference = descending ? b[key] - a[key] : a[key] - b[key];
      return difference !== 0 ? difference : a.number - b.number;
    });
    return order;
  }

  function drawTable() {
    const table = document.getElementById('segments');
    const body = table.querySelector('tbody');
    const box = element('div');
    box.id = 'table-box';
    table.parentNode.insertBefore(box, table);
    box.appendChild(table);
    const note = element('p', segments.length + ' segments. Click a column heading marked \u2195 ' +
      'to sort by it, again to reverse; point at a row to find its segment in the chart and the 3D view.',
    'hint');
    box.parentNode.insertBefore(note, box);
    const state = { order: segments, drawn: [-1, -1] };

    function positionOf(number) {
      return state.order.findIndex(function (segment) { return segment.number === number; });
    }

    // The height of a drawn row, to the fraction of a pixel; true when it
    // differs from the one the spacers were drawn with.
    function measureRows() {
      const drawn = body.querySelectorAll('tr[data-segment]');
      if (drawn.length < 2) return false;
      const height = (drawn[drawn.length - 1].getBoundingClientRect().bottom -
        drawn[0].getBoundingClientRect().top) / drawn.length;
      if (!(height > 0) || Math.abs(height - TABLE.rowHeight) < 0.01) return false;
      TABLE.rowHeight = height;
      return true;
    }

    function draw(force) {
      const total = state.order.length;
      let first = 0, last = total;
      if (total > TABLE.drawAll) {
        const top = Math.max(0, box.scrollTop - table.tHead.offsetHeight);
        // Before its rows are there the box is short: it grows to a
        // window's height at most.
        const height = Math.max(box.clientHeight, window.innerHeight);
        const inView = Math.ceil(height / TABLE.rowHeight);
        first = Math.max(0, Math.floor(top / TABLE.rowHeight) - TABLE.spare);
        first = Math.min(first, Math.max(0, total - inView - TABLE.spare));
        last = Math.min(total, first + inView + 2 * TABLE.spare);
      }
      if (!force && first === state.drawn[0] && last === state.drawn[1]) return;
      state.drawn = [first, last];
      const rows = [];
      if (first > 0) rows.push(spacerRow(first * TABLE.rowHeight));
      for (let k = first; k < last; k++) rows.push(tableRow(state.order[k]));
      if (last < total) rows.push(spacerRow((total - last) * TABLE.rowHeight));
      body.replaceChildren.apply(body, rows);
      if (measureRows()) draw(true);
    }

    function sortBy(choice, header) {
      const current = header.getAttribute('aria-sort');
      const descending = current === 'ascending';
      table.querySelectorAll('thead th').forEach(function (th) { th.removeAttribute('aria-sort'); });
      header.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
      state.order = choice.key === 'number' && !descending ? segments :
        sortedOrder(choice.key, descending);
      box.scrollTop = 0;
      draw(true);
    }

    const headers = table.querySelectorAll('thead th');
    SORT_KEYS.forEach(function (choice) {
      const header = headers[choice.column];
      const button = element('button', header.textContent + ' \u2195', 'sort');
      button.type = 'button';
      button.title = 'sort by ' + choice.word;
      button.addEventListener('click', function () { sortBy(choice, header); });
      header.replaceChildren(button);
    });
    headers[0].setAttribute('aria-sort', 'ascending');

    function segmentOfEvent(event) {
      const row = event.target.closest('tr[data-segment]');
      return row ? Number(row.dataset.segment) : null;
    }
    body.addEventListener('mouseover', function (event) {
      const number = segmentOfEvent(event);
      if (number !== null) hover(number);
    });
    body.addEventListener('mouseleave', function () { hover(null); });
    body.addEventListener('click', function (event) {
      const number = segmentOfEvent(event);
      if (number !== null) pin(number);
    });
    let pending = null;
    box.addEventListener('scroll', function () {
      if (pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        draw(false);
      });
    });
    onPick(function (before, now) {
      const old = body.querySelector('tr.picked');
      if (old) old.classList.remove('picked');
      const row = now === null ? null : body.querySelector('tr[data-segment="' + now + '"]');
      if (row) row.classList.add('picked');
    });
    // A segment kept picked in the chart or the 3D view is brought into
    // the table's view, without moving the page.
    onPin(function (number) {
      if (number === null) return;
      const at = positionOf(number);
      if (at < 0) return;
      const top = table.tHead.offsetHeight + at * TABLE.rowHeight;
      if (top < box.scrollTop + table.tHead.offsetHeight ||
          top + TABLE.rowHeight > box.scrollTop + box.clientHeight) {
        box.scrollTop = Math.max(0, top - box.clientHeight / 2);
        draw(false);
      }
    });
    draw(true);
  }
