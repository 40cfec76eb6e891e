  // ---- 3D view

  function bezierPoint(points, t) {
    let level = points.map(function (p) { return p.slice(); });
    while (level.length > 1) {
      const next = [];
      for (let k = 0; k + 1 < level.length; k++) {
        next.push([0, 1, 2].map(function (axis) {
          return (1 - t) * level[k][axis] + t * level[k + 1][axis];
        }));
      }
      level = next;
    }
    return level[0];
  }

  // Enough spans that the drawn polyline strays from the curve by less than
  // the tolerance: a Bezier curve of degree d split into n equal spans
  // departs from its chords by at most d(d-1)/8 * max|second difference of
  // the control points| / n^2. The tolerance is about a pixel at the first
  // zoom, so a large structure gets few samples per curve and a small one
  // smooth curves; nothing like a fixed thousand per curve.
  function spanCount(points, tolerance) {
    const degree = points.length - 1;
    if (degree < 2) return 1;
    let largest = 0;
    for (let k = 0; k + 2 < points.length; k++) {
      let square = 0;
      for (let axis = 0; axis < 3; axis++) {
        const d = points[k][axis] - 2 * points[k + 1][axis] + points[k + 2][axis];
        square += d * d;
      }
      largest = Math.max(largest, Math.sqrt(square));
    }
    const bound = degree * (degree - 1) / 8 * largest;
    return Math.min(32, Math.max(2, Math.ceil(Math.sqrt(bound / tolerance))));
  }

  function vector(point) {
    return { x: point[0], y: point[1], z: point[2] };
  }

  // The tolerance of the curve samples: the trace's extent over the view's
  // size in pixels.
  function pixelSize(container) {
    const low = [Infinity, Infinity, Infinity], high = [-Infinity, -Infinity, -Infinity];
    data.coordinates.forEach(function (p) {
      for (let axis = 0; axis < 3; axis++) {
        low[axis] = Math.min(low[axis], p[axis]);
        high[axis] = Math.max(high[axis], p[axis]);
      }
    });
    const extent = Math.hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    const pixels = Math.max(Math.min(container.clientWidth, container.clientHeight), 100);
    return Math.max(extent / pixels, 0.05);
  }

  function traceAtoms() {
    const broken = new Set(data.breaks.map(function (mark) { return mark.index; }));
    const atoms = data.coordinates.map(function (p, index) {
      const residue = trace[index];
      const segment = residue.segment;
      return {
        elem: 'C', atom: 'CA', resn: residue.name, chain: residue.chain, resi: index + 1,
        index: index, serial: index, x: p[0], y: p[1], z: p[2], hetflag: false,
        bonds: [], bondOrder: [],
        color: segment === null ? UNFITTED : data.palette[(segment - 1) % data.palette.length],
      };
    });
    for (let k = 1; k < atoms.length; k++) {
      if (broken.has(k)) continue;
      atoms[k - 1].bonds.push(k);
      atoms[k - 1].bondOrder.push(1);
      atoms[k].bonds.push(k - 1);
      atoms[k].bondOrder.push(1);
    }
    return atoms;
  }

  // Adds a segment's curve, its intermediate control points and their
  // handles to a shape; returns the points along the curve, by which the
  // pointer finds it.
  function addSegmentGeometry(shape, segment, tolerance, strong) {
    const points = segment.points;
    const spans = spanCount(points, tolerance);
    const radius = strong ? 0.9 : 0.45;
    const along = [vector(points[0])];
    // Round caps close the joints between the pieces of tube; at the scale
    // a large structure first shows, the joints are too small to see, and
    // the caps would double the time the curves take to build.
    const caps = strong || trace.length <= 3000 ? 2 : 0;
    for (let k = 1; k <= spans; k++) {
      along.push(vector(bezierPoint(points, k / spans)));
      shape.addCylinder({ start: along[k - 1], end: along[k], radius: radius, fromCap: caps, toCap: caps });
    }
    const last = points.length - 1;
    for (let k = 1; k < last; k++) {
      shape.addSphere({ center: vector(points[k]), radius: strong ? 0.9 : 0.6 });
    }
    if (last >= 2) {
      const handle = { radius: strong ? 0.16 : 0.09 };
      shape.addCylinder(Object.assign({ start: vector(points[0]), end: vector(points[1]) }, handle));
      shape.addCylinder(Object.assign({ start: vector(points[last - 1]), end: vector(points[last]) }, handle));
    }
    return along;
  }

  // One shape per palette colour holds every curve of that colour: a shape
  // has one colour, and a few shapes draw far faster than one a segment.
  // Returns, for the pointer, each curve's drawn points.
  function drawCurves(viewer, tolerance) {
    const shapes = new Map();
    const curves = [];
    segments.forEach(function (segment) {
      if (!shapes.has(segment.colour)) shapes.set(segment.colour, viewer.addShape({ color: segment.colour }));
      const along = addSegmentGeometry(shapes.get(segment.colour), segment, tolerance, false);
      curves.push({ segment: segment.number, points: along });
    });
    return curves;
  }

  // The distance from p to the line segment a-b, all on the screen.
  function distanceToSpan(p, a, b) {
    const dx = b.x - a.x, dy = b.y - a.y;
    const length = dx * dx + dy * dy;
    const t = length > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length)) : 0;
    return Math.hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
  }

  // The segment whose drawn curve passes nearest the pointer on the screen,
  // if one passes within a few pixels. The view's own picking would need a
  // shape per segment, which draws too slowly for large structures.
  function curveUnderPointer(viewer, curves, event) {
    const canvas = viewer.getCanvas();
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const pointer = { x: (event.clientX - box.left) * scale, y: (event.clientY - box.top) * scale };
    const all = [];
    curves.forEach(function (curve) { all.push.apply(all, curve.points); });
    const onScreen = viewer.modelToScreen(all);
    let best = null, bestDistance = 8 * scale, at = 0;
    curves.forEach(function (curve) {
      for (let k = 1; k < curve.points.length; k++) {
        const distance = distanceToSpan(pointer, onScreen[at + k - 1], onScreen[at + k]);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = curve.segment;
        }
      }
      at += curve.points.length;
    });
    return best;
  }

  function followPointer(viewer, container, curves) {
    let pending = null, pressedAt = null;
    container.addEventListener('mousemove', function (event) {
      if (event.buttons !== 0 || pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        hover(curveUnderPointer(viewer, curves, event));
      });
    });
    container.addEventListener('mouseleave', function () { hover(null); });
    container.addEventListener('mousedown', function (event) { pressedAt = [event.clientX, event.clientY]; });
    // A click, not the end of a drag that turned the view.
    container.addEventListener('mouseup', function (event) {
      if (!pressedAt || Math.hypot(event.clientX - pressedAt[0], event.clientY - pressedAt[1]) > 3) return;
      const number = curveUnderPointer(viewer, curves, event);
      if (number !== null) pin(number);
    });
  }

  function showViewNotice(container, text) {
    container.replaceChildren(element('p', text, 'notice'));
  }

  // Quaternion q turning the vector v.
  function turned(q, v) {
    const ix = q.w * v[0] + q.y * v[2] - q.z * v[1];
    const iy = q.w * v[1] + q.z * v[0] - q.x * v[2];
    const iz = q.w * v[2] + q.x * v[1] - q.y * v[0];
    const iw = -q.x * v[0] - q.y * v[1] - q.z * v[2];
    return [
      ix * q.w + iw * -q.x + iy * -q.z - iz * -q.y,
      iy * q.w + iw * -q.y + iz * -q.x - ix * -q.z,
      iz * q.w + iw * -q.z + ix * -q.y - iy * -q.x,
    ];
  }

  // Moves and zooms the camera so that the drawing, as turned now, fills
  // the panel: its outline on the screen centred and as large as the
  // panel allows, a margin left. The viewer's own zoomTo fits a sphere
  // around the farthest atom, which leaves an elongated structure small.
  // The distance is exact under perspective: each atom asks for the
  // camera to stand far enough that it stays inside the field of view.
  function fitView(viewer, container) {
    // Control points may lie well off the trace: they are drawn too.
    const atoms = data.coordinates.concat(segments.flatMap(function (segment) {
      return segment.points.slice(1, -1);
    }));
    const width = container.clientWidth, height = container.clientHeight;
    if (!atoms.length || width === 0 || height === 0) return;
    const view = viewer.getView();
    const q = { x: view[4], y: view[5], z: view[6], w: view[7] };
    const inverse = { x: -q.x, y: -q.y, z: -q.z, w: q.w };
    const centre = [0, 0, 0];
    atoms.forEach(function (p) {
      for (let axis = 0; axis < 3; axis++) centre[axis] += p[axis] / atoms.length;
    });
    const turnedAtoms = atoms.map(function (p) {
      return turned(q, [p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]]);
    });
    const low = [Infinity, Infinity], high = [-Infinity, -Infinity];
    turnedAtoms.forEach(function (p) {
      for (let axis = 0; axis < 2; axis++) {
        low[axis] = Math.min(low[axis], p[axis]);
        high[axis] = Math.max(high[axis], p[axis]);
      }
    });
    const middle = [(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, 0];
    const shift = turned(inverse, middle);
    const fill = 0.92;
    const halfHeight = Math.tan(Math.PI / 180 * viewer.camera.fov / 2) * fill;
    const halfWidth = halfHeight * width / height;
    // Room for the curves' tubes and spheres around the atoms.
    const pad = 1.5;
    let distance = 10;
    turnedAtoms.forEach(function (p) {
      const x = Math.abs(p[0] - middle[0]) + pad, y = Math.abs(p[1] - middle[1]) + pad;
      distance = Math.max(distance, p[2] + pad + Math.max(x / halfWidth, y / halfHeight));
    });
    viewer.setView([-(centre[0] + shift[0]), -(centre[1] + shift[1]), -(centre[2] + shift[2]),
      viewer.CAMERA_Z - distance, q.x, q.y, q.z, q.w]);
  }

  // A button over the view that turns it back as it opened, fitted.
  function addWholeViewButton(viewer, container, opened) {
    const bar = element('div', undefined, 'toolbar');
    const button = bar.appendChild(element('button', 'Whole view'));
    button.type = 'button';
    button.id = 'view-fit';
    button.title = 'turn back to the first view and fit the whole trace to the panel';
    button.addEventListener('click', function () {
      viewer.setView(opened);
      fitView(viewer, container);
      viewer.render();
    });
    container.parentNode.insertBefore(bar, container);
  }

  // The view is fitted again whenever its panel changes size.
  function refitOnResize(viewer, container) {
    if (typeof ResizeObserver === 'undefined') return;
    let size = [container.clientWidth, container.clientHeight];
    let pending = null;
    new ResizeObserver(function () {
      const now = [container.clientWidth, container.clientHeight];
      if (now[0] === size[0] && now[1] === size[1]) return;
      size = now;
      clearTimeout(pending);
      pending = setTimeout(function () {
        viewer.resize();
        fitView(viewer, container);
        viewer.render();
      }, 150);
    }).observe(container);
  }

  function viewLegend() {
    const legend = document.getElementById('view-legend');
    legend.replaceChildren();
    legend.appendChild(document.createTextNode('Colours: each segment takes the next of these ' +
      data.palette.length + ' colours along the trace, so that neighbours differ; a colour ' +
      'means nothing more, and the table and the chart show every segment in the same one. '));
    const swatches = legend.appendChild(element('span', undefined, 'palette'));
    data.palette.forEach(function (colour) {
      const swatch = swatches.appendChild(element('span', undefined, 'swatch'));
      swatch.style.background = colour;
    });
    const unfitted = segments.length === 0 || result.pieces.some(function (piece) { return !piece.fitted; });
    if (unfitted) {
      legend.appendChild(document.createTextNode(' Grey '));
      const grey = legend.appendChild(element('span', undefined, 'swatch'));
      grey.style.background = UNFITTED;
      legend.appendChild(document.createTextNode(': atoms of a piece too short to fit.'));
    }
  }

  function drawView() {
    const container = document.getElementById('view');
    const legend = element('p', undefined, 'hint');
    legend.id = 'view-legend';
    container.parentNode.appendChild(legend);
    viewLegend();
    if (typeof $3Dmol === 'undefined') {
      showViewNotice(container, 'This copy of tracefit was built without its 3D viewer ' +
        '(scripts/setup.sh installs it); the chart and the table below are complete.');
      return;
    }
    // Smoothing the edges doubles the time of the first drawing in a browser
    // without a GPU (a large structure's takes seconds): small structures
    // only.
    const smooth = trace.length <= 3000;
    const viewer = $3Dmol.createViewer(container, { backgroundColor: 'white', antialias: smooth });
    if (!viewer) {
      showViewNotice(container, 'This browser cannot draw the 3D view (WebGL is off).');
      return;
    }
    const model = viewer.addModel();
    model.addAtoms(traceAtoms());
    model.setStyle({}, { line: {} });
    const tolerance = pixelSize(container);
    const curves = drawCurves(viewer, tolerance);
    // zoomTo sets the depth of the clipping slab; fitView the framing.
    viewer.zoomTo();
    const opened = viewer.getView();
    fitView(viewer, container);
    viewer.render();
    followPointer(viewer, container, curves);
    addWholeViewButton(viewer, container, opened);
    refitOnResize(viewer, container);
    const byNumber = new Map(segments.map(function (s) { return [s.number, s]; }));
    let highlight = null, pending = null;
    // The picked segment is drawn again over itself, thicker. A large
    // structure takes a while to draw: the pointer sweeping over many
    // segments meanwhile costs one drawing, of the last one picked.
    onPick(function () {
      if (pending !== null) return;
      pending = requestAnimationFrame(function () {
        pending = null;
        if (highlight) viewer.removeShape(highlight);
        highlight = null;
        const now = picked();
        if (byNumber.has(now)) {
          const segment = byNumber.get(now);
          highlight = viewer.addShape({ color: segment.colour });
          addSegmentGeometry(highlight, segment, tolerance, true);
        }
        viewer.render();
      });
    });
    window.tracefitViewer = viewer;
  }
