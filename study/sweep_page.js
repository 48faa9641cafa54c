// sweep_page.js: the script of a speed sweep's page. With the figure kit of
// the pages (report/figure_kit.js) it draws, for every support, the charts
// against speed (stiffness, damping, eccentricity ratio, attitude, minimum
// film with HLIM, friction power, oil flow, load) and the journal-centre
// locus in the bore, from the sweep's JSON embedded in the page ("sweep": the
// content of NAZWA.sweep.json; "supports": each support's node, clearance
// and HLIM). A speed that did not finish is a gap in every line, shaded
// across every chart with a cross on the speed axis.
//
// The build compiles this file into the program (study::sweep_page_script());
// the page gets it from the first empty line on, so these lines stay out of it.

var R = JSON.parse(document.getElementById('results').textContent);
var W = 480, H = 310, L = 74, RT = W - 24, T = 12, B = H - 74;
// Line styles of the series in turn: solid, dashed, dotted, dash-dot.
var DASHES = ['', '7 3', '2 2.5', '9 3 2 3'];

function finished(p) { return p.outcome.status === 'finished'; }
// The points in increasing speed; equal speeds keep their order.
var POINTS = R.sweep.points.map(function (p, i) { return {p: p, i: i}; }).sort(function (a, b) {
  var d = val(a.p.speed_rpm) - val(b.p.speed_rpm);
  return d < 0 ? -1 : d > 0 ? 1 : a.i - b.i;
}).map(function (e) { return e.p; });
var XS = POINTS.map(function (p) { return val(p.speed_rpm); });
function speedText(p) { return num(p.speed_rpm, 7) + ' rev/min'; }
function why(p) {
  return p.outcome.status + (p.outcome.stop ? ': ' + p.outcome.stop.message : '');
}
// A support's values at a point; null where the point did not finish.
function rowOf(p, support) {
  if (!finished(p)) return null;
  for (var i = 0; i < p.supports.length; ++i) if (p.supports[i].support === support) return p.supports[i];
  return null;
}
// The smallest and largest finite value of some lists (0, 0 when none is).
function finiteRange(lists) {
  var lo = Infinity, hi = -Infinity;
  lists.forEach(function (l) {
    l.forEach(function (v) { if (isFinite(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); } });
  });
  return lo <= hi ? [lo, hi] : [0, 0];
}

// The texts of an axis's ticks, all in one form: with an exponent when the
// axis reaches 1e5 or stays below 1e-3, else as the tables print them.
function tickText(ticks) {
  var m = Math.max.apply(null, ticks.map(Math.abs));
  if (!(m >= 1e5 || (m > 0 && m < 1e-3))) return function (v) { return num(v, 6); };
  return function (v) {
    var r = Number(v.toPrecision(4));  // beyond the range for the largest doubles
    return v === 0 ? '0' : (isFinite(r) ? r.toExponential() : v.toExponential(3))
        .replace(/e([+-])(\d)$/, function (m, sign, digit) { return 'e' + sign + '0' + digit; });
  };
}

// Series k's marker: circle, square, triangle, diamond in turn, filled and
// hollow alternately (a hollow one shows a filled one beneath it).
function seriesMarker(parent, k, x, y, colour) {
  var a = {fill: k % 2 ? '#fff' : colour, stroke: k % 2 ? colour : 'none', 'stroke-width': 1.3};
  switch (k % 4) {
    case 0: a.cx = r1(x); a.cy = r1(y); a.r = 2.8; return el('circle', a, parent);
    case 1: a.x = r1(x - 3.2); a.y = r1(y - 3.2); a.width = 6.4; a.height = 6.4; return el('rect', a, parent);
    case 2: a.d = 'M' + r1(x) + ' ' + r1(y - 3.6) + 'l3.3 6.2h-6.6z'; return el('path', a, parent);
    default: a.d = 'M' + r1(x) + ' ' + r1(y - 4.2) + 'l4.2 4.2l-4.2 4.2l-4.2 -4.2z'; return el('path', a, parent);
  }
}
function cross(parent, x, y, cls) {
  return el('path', {'class': cls, d: 'M' + r1(x - 4) + ' ' + r1(y - 4) + 'L' + r1(x + 4) + ' ' + r1(y + 4) +
                     'M' + r1(x - 4) + ' ' + r1(y + 4) + 'L' + r1(x + 4) + ' ' + r1(y - 4),
                     stroke: '#888', 'stroke-width': 1.5}, parent);
}

// ---- A chart against speed: series [{name, ys (one per point), unit}], a
// reference level {name, y} drawn across (or null), the stopped speeds shaded.
function lineChart(holder, id, title, caption, ytitle, series, ref) {
  var refs = ref && isFinite(ref.y) ? [[ref.y]] : [];
  var xr = finiteRange([XS]), yr = finiteRange(series.map(function (s) { return s.ys; }).concat(refs));
  var xt = niceTicks(xr[0], xr[1], 7), yt = niceTicks(yr[0], yr[1], 5);
  var svg = figure(holder, id, W, H, title, caption);
  var X = scale(xt.lo, xt.hi, L, RT), Y = scale(yt.lo, yt.hi, B, T);
  axes(svg, X, Y, xt.ticks, yt.ticks, L, RT, T, B, 'speed [rev/min]', ytitle, tickText(yt.ticks));
  if (yt.lo < 0 && yt.hi > 0) el('line', {'class': 'zero', x1: L, y1: r1(Y(0)), x2: RT, y2: r1(Y(0))}, svg);
  // Stopped speeds: a band across the chart under the lines.
  var band = Math.max(4, Math.min(14, (RT - L) / (2 * (XS.length + 1))));
  var stopped = POINTS.filter(function (p) { return !finished(p) && isFinite(val(p.speed_rpm)); });
  stopped.forEach(function (p) {
    var x0 = Math.max(L, X(p.speed_rpm) - band / 2), x1 = Math.min(RT, X(p.speed_rpm) + band / 2);
    if (x1 > x0)
      tip(el('rect', {'class': 'stopped-band', x: r1(x0), y: T, width: r1(x1 - x0), height: B - T}, svg),
          'stopped at ' + speedText(p) + ' (' + why(p) + ')');
  });
  if (refs.length) {
    el('line', {'class': 'limit-line', x1: L, y1: r1(Y(ref.y)), x2: RT, y2: r1(Y(ref.y))}, svg);
    text(svg, RT - 4, Y(ref.y) - 4, ref.name, 'limit-label', 'end');
  }
  var lg = el('g', {'class': 'legend'}, svg), lx = L, ly = H - 12;
  series.forEach(function (s, k) {
    var colour = COLOURS[k % COLOURS.length], dash = DASHES[k % DASHES.length], d = '', pen = false;
    var marks = el('g', {'class': 'marks'});
    POINTS.forEach(function (p, i) {
      var x = X(XS[i]), y = Y(s.ys[i]);
      if (!isFinite(XS[i]) || !isFinite(s.ys[i])) { pen = false; return; }
      d += (pen ? ' L' : ' M') + r1(x) + ' ' + r1(y);
      pen = true;
      tip(seriesMarker(marks, k, x, y, colour), s.name + ' at ' + speedText(p) + ': ' + num(s.ys[i], 5) + s.unit);
    });
    var line = el('path', {'class': 'series', stroke: colour, 'stroke-width': 1.5, d: d.trim()}, svg);
    if (dash) line.setAttribute('stroke-dasharray', dash);
    svg.appendChild(marks);
    // The legend: line style and marker, then the name.
    var ll = el('line', {x1: lx, y1: ly - 4, x2: lx + 26, y2: ly - 4, stroke: colour}, lg);
    if (dash) ll.setAttribute('stroke-dasharray', dash);
    seriesMarker(lg, k, lx + 13, ly - 4, colour);
    lx += 40 + text(lg, lx + 30, ly, s.name, 'legend').getComputedTextLength();
  });
  stopped.forEach(function (p) { tip(cross(svg, X(p.speed_rpm), B, 'stopped-cross'), 'stopped at ' + speedText(p)); });
  if (stopped.length) {
    cross(lg, lx + 8, ly - 4, '');
    text(lg, lx + 18, ly, 'stopped', 'legend');
  }
  return svg;
}

// ---- The journal-centre locus in the bore: (x/C, y/C) joined in order of
// speed, circles of equal eccentricity ratio, the first and the last speed
// named beside their points.
// A line of 12 px text and the box it takes (anchored at its start or end).
function box(x, y, start, s) {
  var w = 7.2 * s.length, left = start ? x : x - w;
  return {x: x, y: y, start: start, s: s, left: left, right: left + w};
}
function overlaps(a, b) {
  return a.left < b.right + 3 && b.left < a.right + 3 && a.y - 10 < b.y + 3 && b.y - 10 < a.y + 3;
}
function locus(holder, id, title, support) {
  // The points that have a place in the bore (null where not), and those alone.
  var C = val(support.clearance_m);
  var at = POINTS.map(function (p, i) {
    var r = rowOf(p, support.support), x = r ? val(r.x_m) / C : NaN, y = r ? val(r.y_m) / C : NaN;
    var ok = isFinite(x) && isFinite(y) && isFinite(Math.hypot(x, y)) && isFinite(XS[i]);
    return ok ? {p: p, x: x, y: y} : null;
  });
  var pts = at.filter(function (q) { return q; });
  var emax = 1;  // the bore shows EPS up to 1, further when a point lies beyond
  pts.forEach(function (q) { emax = Math.max(emax, Math.hypot(q.x, q.y)); });
  var svg = figure(holder, id, W, H, title,
                   'The journal centre over speed, x/C to the right and y/C up (C: radial clearance); ' +
                   'circles of equal eccentricity ratio, 1 the clearance circle.');
  var cx = W / 2, cy = H / 2 + 2, rad = H / 2 - 28, k = rad / emax;
  var X = function (v) { return cx + k * v; }, Y = function (v) { return cy - k * v; };
  el('line', {'class': 'grid', x1: r1(cx - rad - 8), y1: r1(cy), x2: r1(cx + rad + 8), y2: r1(cy)}, svg);
  el('line', {'class': 'grid', x1: r1(cx), y1: r1(cy - rad - 8), x2: r1(cx), y2: r1(cy + rad + 8)}, svg);
  [0.25, 0.5, 0.75, 1].forEach(function (e) {
    el('circle', {'class': e === 1 ? 'clearance' : 'eps-circle', cx: r1(cx), cy: r1(cy), r: r1(k * e)}, svg);
    text(svg, cx - k * e * 0.7071 - 2, cy - k * e * 0.7071 - 2, num(e, 2), 'tick', 'end');
  });
  text(svg, cx + 4, cy - rad - 10, 'y/C', 'label');
  var d = '', pen = false, marks = el('g', {'class': 'marks'});
  at.forEach(function (q) {
    if (!q) { pen = false; return; }
    d += (pen ? ' L' : ' M') + r1(X(q.x)) + ' ' + r1(Y(q.y));
    pen = true;
    tip(el('circle', {cx: r1(X(q.x)), cy: r1(Y(q.y)), r: 2.8, fill: COLOURS[0]}, marks),
        speedText(q.p) + ': x/C = ' + num(q.x, 4) + ', y/C = ' + num(q.y, 4) + ', eccentricity ratio ' +
        num(Math.hypot(q.x, q.y), 4));
  });
  el('path', {'class': 'series', stroke: COLOURS[0], 'stroke-width': 1.5, d: d.trim()}, svg);
  svg.appendChild(marks);
  // The first and the last speed beside their points, kept apart from each
  // other and from the x/C label (which moves off the axis when they sit there).
  var labels = [];
  (pts.length > 1 ? [pts[0], pts[pts.length - 1]] : pts).forEach(function (q) {
    var right = q.x >= 0, b = box(X(q.x) + (right ? 7 : -7), Y(q.y) + 4, right, speedText(q.p));
    if (labels.length && overlaps(b, labels[0])) b = box(b.x, labels[0].y + (b.y >= labels[0].y ? 13 : -13), right, b.s);
    labels.push(b);
  });
  var axis = box(cx + rad + 10, cy + 4, true, 'x/C');
  [0, -10, 12, -22, 24].some(function (dy) {
    axis = box(axis.x, cy + 4 + dy, true, 'x/C');
    return !labels.some(function (l) { return overlaps(l, axis); });
  });
  text(svg, axis.x, axis.y, axis.s, 'label axis-label');
  labels.forEach(function (b) { text(svg, b.x, b.y, b.s, 'speed-label', b.start ? 'start' : 'end'); });
  return svg;
}

// ---- Every support's charts, in its place on the page.
function supportCharts(holder, s) {
  var n = s.support, ys = function (f) {
    return POINTS.map(function (p) { var r = rowOf(p, n); return r ? f(r) : NaN; });
  };
  var coef = function (names, unit) {
    return names.map(function (c) { return {name: c, unit: unit, ys: ys(function (r) { return val(r[c]); })}; });
  };
  var one = function (name, unit, f) { return [{name: name, unit: unit, ys: ys(f)}]; };
  lineChart(holder, 'fig-stiffness-' + n, 'Stiffness, support ' + n,
            'The film\'s stiffness coefficients (F = \u2212K\u00b7x \u2212 C\u00b7\u1e8b, x horizontal, y up).',
            'K [N/m]', coef(['kxx', 'kxy', 'kyx', 'kyy'], ' N/m'), null);
  lineChart(holder, 'fig-damping-' + n, 'Damping, support ' + n, 'The film\'s damping coefficients, the same frame.',
            'C [N s/m]', coef(['cxx', 'cxy', 'cyx', 'cyy'], ' N s/m'), null);
  lineChart(holder, 'fig-eccentricity-' + n, 'Eccentricity, support ' + n,
            'The journal centre\'s distance from the bearing centre over the radial clearance.',
            'eccentricity ratio', one('eccentricity ratio', '', function (r) { return val(r.eccentricity_ratio); }), null);
  lineChart(holder, 'fig-attitude-' + n, 'Attitude, support ' + n,
            'The direction of the journal centre from the bearing centre, from x towards y, in 0..360\u00b0.',
            'attitude angle [\u00b0]', one('attitude', '\u00b0', function (r) { return val(r.attitude_deg); }), null);
  locus(holder, 'fig-locus-' + n, 'Journal-centre locus, support ' + n, s);
  lineChart(holder, 'fig-film-' + n, 'Minimum film, support ' + n,
            'The thinnest oil film; dashed: HLIM, the admissible minimum film of the bearing.',
            'minimum film [\u00b5m]', one('minimum film', ' \u00b5m', function (r) { return val(r.min_film_m) * UM; }),
            {name: 'HLIM ' + num(val(s.HLIM_m) * UM, 4) + ' \u00b5m', y: val(s.HLIM_m) * UM});
  lineChart(holder, 'fig-friction-' + n, 'Friction power, support ' + n, 'The power lost in the film.',
            'friction power [W]', one('friction power', ' W', function (r) { return val(r.friction_power_W); }), null);
  lineChart(holder, 'fig-flow-' + n, 'Oil flow, support ' + n, 'The oil flow through the bearing.',
            'oil flow [l/min]', one('oil flow', ' l/min', function (r) { return val(r.flow_m3_per_s) * 6e4; }), null);
  lineChart(holder, 'fig-load-' + n, 'Load on the bearing, support ' + n,
            'The load on the bearing, which the film carries: its magnitude and components.', 'load [N]',
            [{name: '|W|', unit: ' N', ys: ys(function (r) { return Math.hypot(val(r.load_x_N), val(r.load_y_N)); })},
             {name: 'WX', unit: ' N', ys: ys(function (r) { return val(r.load_x_N); })},
             {name: 'WY', unit: ' N', ys: ys(function (r) { return val(r.load_y_N); })}], null);
}

R.supports.forEach(function (s) { draw('support-' + s.support, function (h) { supportCharts(h, s); }); });
recordDrawn();
