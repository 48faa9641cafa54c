// dynamics_page.js: the script of a dynamics study's page. With the figure
// kit of the pages (report/figure_kit.js) it draws the Campbell diagram, the
// decrement against speed, the mode shapes and the Bode plot from the
// study's JSON embedded in the page.
//
// The build compiles this file into the program (study::dynamics_page_script());
// the page gets it from the first empty line on, so these lines stay out of it.

var R = JSON.parse(document.getElementById('results').textContent);
var FWD = '#1f77b4', BWD = '#ff7f0e', BAD = '#b00020';

function analysed(p) { return p.outcome.status === 'finished'; }
function why(p) { return p.outcome.status + (p.outcome.stop ? ' - ' + p.outcome.stop.message : ''); }
function speedsOf(list) { return list.map(function (p) { return val(p.speed_rpm); }); }
var GRID = R.points.slice().sort(function (a, b) { return a.speed_rpm - b.speed_rpm; });
var XS = speedsOf(GRID);
var XLO = Math.min.apply(null, XS), XHI = Math.max.apply(null, XS);
if (XLO === XHI) { XLO = XLO * 0.9; XHI = XHI * 1.1; }

// A plot area with round ticks on both axes; returns the svg and the scales.
function plot(holder, id, w, h, title, caption, ylo, yhi, xtitle, ytitle) {
  var svg = figure(holder, id, w, h, title, caption);
  var l = 80, r = w - 20, t = 20, b = h - 66;
  var xt = niceTicks(XLO, XHI, 8), yt = niceTicks(ylo, yhi, 6);
  var X = scale(xt.lo, xt.hi, l, r), Y = scale(yt.lo, yt.hi, b, t);
  axes(svg, X, Y, xt.ticks, yt.ticks, l, r, t, b, xtitle, ytitle);
  return {svg: svg, X: X, Y: Y, l: l, r: r, t: t, b: b, ylo: yt.lo, yhi: yt.hi};
}
function vline(P, x, cls, label) {
  if (!isFinite(x)) return;
  el('line', {'class': cls, x1: r1(P.X(x)), y1: P.t, x2: r1(P.X(x)), y2: P.b}, P.svg);
  if (!label) return;
  // Labels of nearby lines go one row lower, so that none covers another.
  var x0 = P.X(x) + 4, x1 = x0 + 7 * label.length, row = 0;
  P.labels = P.labels || [];
  while (P.labels.some(function (b) { return b.row === row && x0 < b.x1 && b.x0 < x1; })) ++row;
  P.labels.push({x0: x0, x1: x1, row: row});
  text(P.svg, x0, P.t + 12 + 14 * row, label, 'label');
}
function stoppedMarks(P) {
  GRID.forEach(function (p) {
    if (analysed(p)) return;
    var x = P.X(p.speed_rpm), y = P.b;
    tip(el('path', {d: 'M' + r1(x - 4) + ' ' + r1(y - 4) + 'L' + r1(x + 4) + ' ' + r1(y + 4) + 'M' +
                       r1(x - 4) + ' ' + r1(y + 4) + 'L' + r1(x + 4) + ' ' + r1(y - 4),
                    stroke: '#888', 'stroke-width': 2}, P.svg),
        num(p.speed_rpm, 7) + ' rev/min: ' + why(p));
  });
}
// A mode's marker: forward a filled circle, backward an open square; a ring
// when its decrement is negative.
function marker(P, p, m, x, y, small) {
  var g = el('g', {}, P.svg), s = small ? 2 : 3.2;
  if (m.whirl === 'forward') {
    el('circle', {'class': 'fwd', cx: r1(x), cy: r1(y), r: s, fill: FWD, stroke: FWD}, g);
  } else {
    el('rect', {'class': 'bwd', x: r1(x - s), y: r1(y - s), width: 2 * s, height: 2 * s, stroke: BWD}, g);
  }
  if (val(m.log_decrement) < 0)
    el('circle', {'class': 'unstable', cx: r1(x), cy: r1(y), r: s + 3.5, fill: 'none'}, g);
  tip(g, num(p.speed_rpm, 7) + ' rev/min, mode ' + m.mode + ': ' + num(m.frequency_hz, 5) + ' Hz, ' +
      m.whirl + ', log. decrement ' + num(m.log_decrement, 4) + ', damping ratio ' +
      num(m.damping_ratio, 3) + (val(m.log_decrement) < 0 ? ' (unstable)' : ''));
}
function legend(P, items) {
  var x = P.l, y = P.b + 50, g = el('g', {'class': 'legend'}, P.svg);
  items.forEach(function (it) {
    it.draw(g, x, y - 4);
    var t = text(g, x + 14, y, it.label, '');
    x += 24 + t.getComputedTextLength();
  });
}
function legendMarkers(P, extra) {
  legend(P, [
    {label: 'forward', draw: function (g, x, y) { el('circle', {cx: x + 4, cy: y, r: 3.2, fill: FWD}, g); }},
    {label: 'backward', draw: function (g, x, y) {
      el('rect', {x: x + 1, y: y - 3, width: 6.4, height: 6.4, fill: '#fff', stroke: BWD, 'stroke-width': 1.4}, g); }},
    {label: 'unstable (negative decrement)', draw: function (g, x, y) {
      el('circle', {cx: x + 4, cy: y, r: 6.5, fill: 'none', stroke: BAD, 'stroke-width': 2}, g); }}
  ].concat(extra));
}
function thresholdLabel() {
  var t = R.threshold;
  return t.status === 'stable' ? '' : 'threshold ' + (t.status === 'found' ? '' : '<= ') + num(t.rpm, 6);
}

// ---- Campbell diagram: damped natural frequencies against speed, the 1x line.
function campbell(holder) {
  var fmax = XHI / 60;
  GRID.forEach(function (p) { p.modes.forEach(function (m) { fmax = Math.max(fmax, val(m.frequency_hz)); }); });
  var P = plot(holder, 'fig-campbell', 940, 480, 'Campbell diagram',
               'Damped natural frequencies at every speed analysed; the running speed (1x) and half of it ' +
               '(0.5x, dashed). A mode that unbalance can excite (forward share 0.25 or more) crossing 1x ' +
               'is a critical speed (green) unless damped beyond a damping ratio of 0.2; a mode whose ' +
               'decrement is negative is ringed in red. Grey crosses on the axis: speeds that stopped.',
               0, fmax * 1.05, 'speed [rev/min]', 'frequency [Hz]');
  el('line', {'class': 'one-x', x1: r1(P.X(XLO)), y1: r1(P.Y(XLO / 60)), x2: r1(P.X(XHI)), y2: r1(P.Y(XHI / 60))}, P.svg);
  el('line', {'class': 'one-x dashed', x1: r1(P.X(XLO)), y1: r1(P.Y(XLO / 120)), x2: r1(P.X(XHI)), y2: r1(P.Y(XHI / 120))}, P.svg);
  text(P.svg, P.X(XHI) - 4, P.Y(XHI / 60) - 6, '1x', 'label', 'end');
  R.critical_speeds_rpm.forEach(function (c) { vline(P, val(c), 'crit-line', num(c, 5)); });
  vline(P, val(R.threshold_rpm), 'marker-line', thresholdLabel());
  GRID.forEach(function (p) {
    p.modes.forEach(function (m) { marker(P, p, m, P.X(p.speed_rpm), P.Y(val(m.frequency_hz)), false); });
  });
  stoppedMarks(P);
  legendMarkers(P, [{label: '1x', draw: function (g, x, y) { el('line', {x1: x, y1: y, x2: x + 10, y2: y, stroke: '#444'}, g); }}]);
}

// ---- The logarithmic decrement against speed, the threshold.
function decrement(holder) {
  var lo = 0, hi = 0.1;
  var all = GRID.concat(R.threshold_points);
  all.forEach(function (p) { p.modes.forEach(function (m) {
    lo = Math.min(lo, val(m.log_decrement)); hi = Math.max(hi, val(m.log_decrement)); }); });
  var P = plot(holder, 'fig-decrement', 940, 420, 'Logarithmic decrement',
               'Each mode\'s logarithmic decrement at every speed analysed (small marks: the static ' +
               'solutions between two speeds that narrow the threshold). Below zero a mode grows: ' +
               'the threshold (red) is the lowest speed where one does.',
               lo, hi * 1.05, 'speed [rev/min]', 'logarithmic decrement');
  el('line', {'class': 'zero', x1: P.l, y1: r1(P.Y(0)), x2: P.r, y2: r1(P.Y(0))}, P.svg);
  vline(P, val(R.threshold_rpm), 'marker-line', thresholdLabel());
  GRID.forEach(function (p) {
    p.modes.forEach(function (m) { marker(P, p, m, P.X(p.speed_rpm), P.Y(val(m.log_decrement)), false); });
  });
  R.threshold_points.forEach(function (p) {
    p.modes.forEach(function (m) { marker(P, p, m, P.X(p.speed_rpm), P.Y(val(m.log_decrement)), true); });
  });
  stoppedMarks(P);
  legendMarkers(P, []);
}

// ---- Mode shapes: the whole orbit of every node. The shaft runs to the
// right; x (horizontal) is drawn in depth, down and to the right at 30
// degrees at 0.6 scale, y upward. Each node's orbit over one period is a
// whirl ellipse; the shape at the start of the period (real parts, solid)
// and a quarter period later (imaginary parts, dashed) join them.
function shapes(holder, point, only) {
  if (!point || !analysed(point)) {
    var p = document.createElement('p');
    p.textContent = point ? 'No modes at ' + num(point.speed_rpm, 6) + ' rev/min: ' + why(point)
                          : 'No modes.';
    holder.appendChild(p);
    return;
  }
  var zs = R['case'].node_position_m, zmax = zs[zs.length - 1];
  var DX = 0.6 * Math.cos(Math.PI / 6), DY = 0.6 * Math.sin(Math.PI / 6);
  point.modes.forEach(function (m, k) {
    if (only !== undefined && k !== only) return;
    var w = 320, h = 210, l = 44, r = w - 30, t = 14, b = h - 40;
    var svg = figure(holder, 'fig-shape-' + holder.id + '-' + m.mode, w, h,
                     'Mode ' + m.mode + ' at ' + num(point.speed_rpm, 6) + ' rev/min',
                     num(m.frequency_hz, 4) + ' Hz, ' + m.whirl + ', log. decrement ' + num(m.log_decrement, 3) +
                     (m.forward_share !== undefined ? ', forward share ' + num(m.forward_share, 2) : '') +
                     '. Each node\'s orbit (x in depth, y up; largest translation 1); solid: the shape at ' +
                     't = 0, dashed: a quarter period later.');
    var X = scale(0, zmax, l, r), Y = scale(-1.1 - DY, 1.1 + DY, b, t);
    var unit = (Y(0) - Y(1));  // pixels per unit displacement, the same both ways
    axes(svg, X, Y, ticksWithin(0, zmax, 4), [-1, 0, 1], l, r, t, b, 'z [m]', '');
    el('line', {'class': 'zero', x1: l, y1: r1(Y(0)), x2: r, y2: r1(Y(0))}, svg);
    // A point of the orbit of node i at phase a: x = Re(X e^ia), y = Re(Y e^ia).
    function at(i, a) {
      var s = m.shape[i], c = Math.cos(a), n = Math.sin(a);
      var x = val(s.x_re) * c - val(s.x_im) * n, y = val(s.y_re) * c - val(s.y_im) * n;
      return [X(zs[i]) + unit * DX * x, Y(0) - unit * (y - DY * x)];
    }
    [[0, ''], [Math.PI / 2, '4 3']].forEach(function (q) {
      var d = '';
      m.shape.forEach(function (s, i) { var p = at(i, q[0]); d += (d ? ' L' : 'M') + r1(p[0]) + ' ' + r1(p[1]); });
      var attrs = {'class': 'series', stroke: FWD, d: d};
      if (q[1]) attrs['stroke-dasharray'] = q[1];
      el('path', attrs, svg);
    });
    m.shape.forEach(function (s, i) {
      var d = '';
      for (var j = 0; j <= 24; ++j) { var p = at(i, 2 * Math.PI * j / 24); d += (j ? ' L' : 'M') + r1(p[0]) + ' ' + r1(p[1]); }
      var size = Math.sqrt(Math.pow(val(s.x_re), 2) + Math.pow(val(s.x_im), 2) + Math.pow(val(s.y_re), 2) +
                           Math.pow(val(s.y_im), 2));
      tip(el('path', {d: d, fill: 'none', stroke: '#444', 'stroke-width': 0.8}, svg),
          'node ' + (i + 1) + ': |x| ' + num(Math.hypot(val(s.x_re), val(s.x_im)), 3) + ', |y| ' +
          num(Math.hypot(val(s.y_re), val(s.y_im)), 3) + (size > 0 ? '' : ' (at rest)'));
    });
    R['case'].supports.forEach(function (s) {
      var x = X(zs[s.node - 1]);
      tip(el('path', {d: 'M' + r1(x) + ' ' + r1(b) + 'l-5 8h10z', fill: '#222'}, svg), 'support ' + s.support);
    });
    R['case'].discs.forEach(function (d) {
      tip(el('rect', {x: r1(X(zs[d.node - 1]) - 2), y: r1(Y(1.05)), width: 4, height: r1(Y(-1.05) - Y(1.05)),
                      fill: '#3d5a80', opacity: 0.25}, svg), 'disc at node ' + d.node);
    });
  });
}
function shapesAtThreshold(holder) {
  var p = R.at_threshold, least = 0;
  p.modes.forEach(function (m, k) { if (val(m.log_decrement) < val(p.modes[least].log_decrement)) least = k; });
  shapes(holder, p, least);
}

// ---- Bode plot: the major semi-axis of each node's orbit and its phase.
function phaseOf(r) { return val(r.phase_unwrapped_deg !== undefined ? r.phase_unwrapped_deg : r.phase_deg); }
// The speeds where the rotor is unstable, shaded: each run of unstable grid
// speeds from the threshold (or halfway from the speed below) to halfway to
// the next speed.
function unstableRanges(P) {
  var runs = [], from = -1;
  GRID.forEach(function (p, i) {
    var bad = analysed(p) && p.stable === false;
    if (bad && from < 0) from = i;
    if (!bad && from >= 0) { runs.push([from, i - 1]); from = -1; }
  });
  if (from >= 0) runs.push([from, GRID.length - 1]);
  runs.forEach(function (run, k) {
    var a = GRID[run[0]].speed_rpm, b = GRID[run[1]].speed_rpm;
    var lo = run[0] > 0 ? (GRID[run[0] - 1].speed_rpm + a) / 2 : a;
    if (k === 0 && R.threshold.status === 'found' && isFinite(val(R.threshold_rpm))) lo = val(R.threshold_rpm);
    var hi = run[1] + 1 < GRID.length ? (b + GRID[run[1] + 1].speed_rpm) / 2 : b;
    var x0 = P.X(Math.max(lo, XLO)), x1 = P.X(Math.min(hi, XHI));
    tip(el('rect', {'class': 'unstable-range', x: r1(x0), y: P.t, width: r1(Math.max(x1 - x0, 2)), height: r1(P.b - P.t),
                    fill: BAD, opacity: 0.08}, P.svg),
        'unstable from ' + num(lo, 6) + ' to ' + num(hi, 6) + ' rev/min');
  });
  return runs.length;
}
function bode(holder) {
  var nodes = R.points.length ? (R.points.find(analysed) || {response: []}).response.map(function (r) { return r.node; }) : [];
  var amax = 0;
  GRID.forEach(function (p) { if (analysed(p)) p.response.forEach(function (r) { amax = Math.max(amax, val(r.major_m) * 1e6); }); });
  var A = plot(holder, 'fig-bode-amplitude', 940, 380, 'Unbalance response: amplitude',
               'Major semi-axis of the orbit at the support and disc nodes; peaks marked with their ' +
               'amplification factor; the case\'s speed dash-dotted.', 0, amax * 1.05 || 1,
               'speed [rev/min]', 'amplitude [\u00b5m]');
  var plo = Infinity, phi = -Infinity;
  GRID.forEach(function (p) {
    if (analysed(p)) p.response.forEach(function (r) {
      var v = phaseOf(r); if (isFinite(v)) { plo = Math.min(plo, v); phi = Math.max(phi, v); } });
  });
  if (!isFinite(plo)) { plo = -180; phi = 180; }
  var F = plot(holder, 'fig-bode-phase', 940, 330, 'Unbalance response: phase',
               'Phase of the forward circular component of each orbit, unwrapped over speed [degrees].',
               plo, phi > plo ? phi : plo + 1, 'speed [rev/min]', 'phase [\u00b0]');
  [A, F].forEach(function (P) { unstableRanges(P); vline(P, val(R['case'].speed_rpm), 'op-line', ''); stoppedMarks(P); });
  nodes.forEach(function (node, n) {
    var colour = COLOURS[n % COLOURS.length];
    [[A, function (r) { return val(r.major_m) * 1e6; }], [F, phaseOf]].forEach(function (pf) {
      // A stopped speed breaks the line.
      var P = pf[0], d = '', dots = el('g', {}), last = NaN;
      GRID.forEach(function (p) {
        if (!analysed(p)) { last = NaN; return; }
        var r = p.response[n], y = pf[1](r);
        var jump = !isFinite(last);
        d += (jump ? ' M' : ' L') + r1(P.X(p.speed_rpm)) + ' ' + r1(P.Y(y));
        last = y;
        tip(el('circle', {cx: r1(P.X(p.speed_rpm)), cy: r1(P.Y(y)), r: 2.2, fill: colour}, dots),
            'node ' + node + ', ' + num(p.speed_rpm, 7) + ' rev/min: ' + num(val(r.major_m) * 1e6, 4) +
            ' \u00b5m, phase ' + num(r.phase_deg, 4) + '\u00b0, ' + r.orbit + ' orbit');
      });
      el('path', {'class': 'series', stroke: colour, d: d.trim()}, P.svg);
      P.svg.appendChild(dots);
    });
  });
  R.response_peaks.forEach(function (np, n) {
    np.peaks.forEach(function (k) {
      var x = A.X(val(k.speed_rpm)), y = A.Y(val(k.amplitude_m) * 1e6);
      tip(el('path', {d: 'M' + r1(x) + ' ' + r1(y - 3) + 'l-5 -9h10z', fill: COLOURS[n % COLOURS.length]}, A.svg),
          'peak at node ' + np.node + ': ' + num(k.speed_rpm, 6) + ' rev/min, AF ' + num(k.amplification_factor, 3) +
          ', separation margin ' + num(k.separation_margin_pct, 3) + ' %');
      text(A.svg, x, y - 15, 'AF ' + num(k.amplification_factor, 2), 'label', 'middle');
    });
  });
  legend(A, nodes.map(function (node, n) {
    return {label: 'node ' + node, draw: function (g, x, y) {
      el('line', {x1: x, y1: y, x2: x + 10, y2: y, stroke: COLOURS[n % COLOURS.length]}, g); }};
  }).concat(GRID.some(function (p) { return analysed(p) && p.stable === false; }) ? [{label: 'unstable', draw: function (g, x, y) {
      el('rect', {x: x, y: y - 5, width: 10, height: 10, fill: BAD, opacity: 0.2}, g); }}] : []));
}

// ---- Undamped critical speed map: the critical speeds against the support
// stiffness (log-log), the films' kxx and kyy over the speeds analysed on the
// same axes; where a film's curve meets a mode's line lies that mode's
// critical speed on those films.
function criticalMap(holder) {
  var M = R.critical_map, L10 = function (v) { return Math.log(v) / Math.LN10; };
  var ks = M.stiffness_n_m.map(val);
  var klo = L10(Math.min.apply(null, ks)), khi = L10(Math.max.apply(null, ks));
  var ys = [];
  M.modes.forEach(function (m) { m.critical_speed_rpm.forEach(function (v) { if (val(v) > 0) ys.push(L10(val(v))); }); });
  M.films.forEach(function (f) { f.speed_rpm.forEach(function (v) { if (val(v) > 0) ys.push(L10(val(v))); }); });
  var ylo = Math.floor(Math.min.apply(null, ys)), yhi = Math.ceil(Math.max.apply(null, ys));
  if (!isFinite(ylo) || !isFinite(yhi)) { ylo = 2; yhi = 5; }
  if (ylo === yhi) yhi = ylo + 1;
  var w = 940, h = 480;
  var P = {svg: figure(holder, 'fig-critical-map', w, h, 'Undamped critical speed map',
                       'The lowest undamped critical speeds (forward, synchronous) against a support ' +
                       'stiffness the same at every support, both axes logarithmic; the films\' kxx ' +
                       '(dashed) and kyy (dotted) at every speed analysed on the same axes: where a film ' +
                       'meets a mode\'s line lies that mode\'s critical speed on it. The operating speed ' +
                       'dash-dotted.'),
           l: 80, r: w - 20, t: 20, b: h - 66};
  var X = scale(klo, khi, P.l, P.r), Y = scale(ylo, yhi, P.b, P.t);
  var yt = [];
  for (var e = ylo; e <= yhi; ++e) yt.push(e);
  axes(P.svg, X, Y, [], yt, P.l, P.r, P.t, P.b, 'support stiffness [N/m]', 'speed [rev/min]',
       function (v) { return num(Math.pow(10, v), 6); });
  for (var d = Math.ceil(klo); d <= Math.floor(khi); ++d) {
    el('line', {'class': 'grid', x1: r1(X(d)), y1: P.t, x2: r1(X(d)), y2: P.b}, P.svg);
    text(P.svg, X(d), P.b + 14, '1e' + d, 'tick', 'middle');
  }
  var op = val(R.verdict.operating_rpm);
  if (op > 0 && L10(op) >= ylo && L10(op) <= yhi)
    el('line', {'class': 'op-line', x1: P.l, y1: r1(Y(L10(op))), x2: P.r, y2: r1(Y(L10(op)))}, P.svg);
  function curve(xs, vs, colour, dash, label) {
    var path = '', g = el('g', {}), gap = true;
    xs.forEach(function (x, i) {
      var k = val(x), v = val(vs[i]);
      if (!(k > 0) || !(v > 0) || L10(k) < klo || L10(k) > khi || L10(v) < ylo || L10(v) > yhi) { gap = true; return; }
      path += (gap ? ' M' : ' L') + r1(X(L10(k))) + ' ' + r1(Y(L10(v)));
      gap = false;
      tip(el('circle', {cx: r1(X(L10(k))), cy: r1(Y(L10(v))), r: 2, fill: colour}, g),
          label + ': ' + num(k, 4) + ' N/m, ' + num(v, 5) + ' rev/min');
    });
    var a = {'class': 'series', stroke: colour, d: path.trim()};
    if (dash) a['stroke-dasharray'] = dash;
    el('path', a, P.svg);
    P.svg.appendChild(g);
  }
  M.modes.forEach(function (m, k) {
    curve(M.stiffness_n_m, m.critical_speed_rpm, COLOURS[k % COLOURS.length], '', 'mode ' + m.mode);
  });
  M.films.forEach(function (f) {
    curve(f.kxx_n_m, f.speed_rpm, '#555', '6 3', 'support ' + f.support + ' kxx');
    curve(f.kyy_n_m, f.speed_rpm, '#555', '2 3', 'support ' + f.support + ' kyy');
  });
  legend(P, M.modes.map(function (m, k) {
    return {label: 'mode ' + m.mode, draw: function (g, x, y) {
      el('line', {x1: x, y1: y, x2: x + 10, y2: y, stroke: COLOURS[k % COLOURS.length]}, g); }};
  }).concat([
    {label: 'films kxx', draw: function (g, x, y) {
      el('line', {x1: x, y1: y, x2: x + 10, y2: y, stroke: '#555', 'stroke-dasharray': '6 3'}, g); }},
    {label: 'films kyy', draw: function (g, x, y) {
      el('line', {x1: x, y1: y, x2: x + 10, y2: y, stroke: '#555', 'stroke-dasharray': '2 3'}, g); }}]));
}

// ---- Draw, then record what was drawn.
draw('campbell', campbell);
draw('decrement', decrement);
draw('shapes-case', function (h) { shapes(h, R.at_case_speed); });
draw('shapes-threshold', shapesAtThreshold);
draw('bode', bode);
draw('critical-map', criticalMap);
recordDrawn();
