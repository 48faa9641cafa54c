// page.js: the script of a run's page. With the figure kit (figure_kit.js)
// it draws every figure from the result data embedded in the page (the same
// JSON as WYN/NAZWA.json) and shows values on hover.
//
// The build compiles this file into the program (report::page_script()); the
// page gets it from the first empty line on, so these lines stay out of it.

var R = JSON.parse(document.getElementById('results').textContent);
var C = R['case'];

function nodePositions() {
  var x = [0];
  C.elements.forEach(function (e) { x.push(x[x.length - 1] + val(e.L_m)); });
  return x;
}
function heat(t) {
  var S = [[68, 1, 84], [59, 82, 139], [33, 145, 140], [94, 201, 98], [253, 231, 37]];
  if (!(t >= 0)) t = 0;
  if (t > 1) t = 1;
  var f = t * 4, i = Math.min(3, Math.floor(f)), u = f - i, c = '#';
  for (var k = 0; k < 3; ++k) {
    var v = Math.round(S[i][k] + (S[i + 1][k] - S[i][k]) * u);
    c += (v < 16 ? '0' : '') + v.toString(16);
  }
  return c;
}

// ---- The rotor to scale: elements, supports, loads.
function rotor(holder) {
  var xs = nodePositions(), length = xs[xs.length - 1], dmax = 0;
  C.elements.forEach(function (e) { dmax = Math.max(dmax, val(e.DZM_m), val(e.DZB_m)); });
  if (!(length > 0) || !(dmax > 0)) return;
  var W = 960, left = 40, s = (W - 80) / length, sd = s;
  if (dmax * sd > 220) sd = 220 / dmax;
  var half = dmax * sd / 2, cy = 80 + half, H = Math.round(cy + half + 70);
  var X = function (x) { return left + x * s; };
  var cap = 'Elements to scale (length ' + num(length) + ' m' +
      (sd !== s ? '; diameters drawn ' + num(sd / s, 3) + ' times their size to fit' : '') +
      '); filled: bending section DZB (inner bore DWB white), outline: mass section DZM where ' +
      'it is larger. Node numbers below the shaft, supports S1, S2, ... under their nodes, loads ' +
      'above (x forces as a circle: dot +x, cross -x). Hover over an element, support or load ' +
      'for its values.';
  var svg = figure(holder, 'fig-rotor', W, H, 'The rotor', cap);
  var arrow = arrowMarker(svg, 'arrow-rotor');
  el('line', {'class': 'axis-line', x1: X(0) - 15, y1: cy, x2: r1(X(length) + 15), y2: cy}, svg);
  C.elements.forEach(function (e, j) {
    var t = 'element ' + (j + 1) + ': L = ' + num(e.L_m) + ' m, DZM = ' + num(e.DZM_m) +
            ' m, DWM = ' + num(e.DWM_m) + ' m, DZB = ' + num(e.DZB_m) + ' m, DWB = ' +
            num(e.DWB_m) + ' m';
    var x0 = r1(X(xs[j])), w = r1(val(e.L_m) * s);
    if (val(e.DZM_m) > val(e.DZB_m))
      tip(el('rect', {'class': 'mass', x: x0, y: r1(cy - e.DZM_m * sd / 2), width: w,
                      height: r1(e.DZM_m * sd)}, svg), t);
    tip(el('rect', {'class': 'shaft', x: x0, y: r1(cy - e.DZB_m * sd / 2), width: w,
                    height: r1(e.DZB_m * sd)}, svg), t);
    if (val(e.DWB_m) > 0)
      el('rect', {'class': 'bore', x: x0, y: r1(cy - e.DWB_m * sd / 2), width: w,
                  height: r1(e.DWB_m * sd)}, svg);
  });
  var ny = cy + half + 16;
  xs.forEach(function (x, n) { text(svg, X(x), ny, String(n + 1), 'tick', 'middle'); });
  C.supports.forEach(function (sp, k) {
    if (sp.NWP < 1 || sp.NWP > xs.length) return;
    var x = X(xs[sp.NWP - 1]), y = ny + 6;
    tip(el('path', {'class': 'support', fill: COLOURS[k % 9],
                    d: 'M' + r1(x) + ' ' + r1(y) + ' l-9 16 h18 z'}, svg),
        'support ' + (k + 1) + ' at node ' + sp.NWP + ': bearing D = ' + num(sp.bearing.D_m) +
        ' m, LB = ' + num(sp.bearing.LB_m) + ' m, C = ' + num(sp.bearing.C_m) + ' m');
    text(svg, x, y + 30, 'S' + (k + 1), 'label', 'middle');
  });
  var what = {x: 'force in x', rotation_x: 'moment in the x plane', y: 'force in y',
              rotation_y: 'moment in the y plane'};
  var labelled = {};  // loads labelled so far at each node: their labels stack upwards
  C.loads.forEach(function (q) {
    if (q.node < 1 || q.node > xs.length) return;
    var x = X(xs[q.node - 1]), top = cy - half - 6, force = q.direction === 'x' || q.direction === 'y';
    var unit = force ? ' N' : ' N m', QQ = val(q.QQ);
    var g = tip(el('g', {'class': 'load'}, svg),
                'node ' + q.node + ': ' + what[q.direction] + ' ' + num(QQ, 6) + unit);
    if (q.direction === 'y') {
      el('line', {x1: r1(x), y1: r1(QQ < 0 ? top - 36 : top), x2: r1(x),
                  y2: r1(QQ < 0 ? top : top - 36), 'marker-end': arrow}, g);
    } else if (q.direction === 'x') {
      el('circle', {cx: r1(x), cy: r1(top - 18), r: 7}, g);
      if (QQ >= 0) el('circle', {'class': 'dot', cx: r1(x), cy: r1(top - 18), r: 2}, g);
      else el('path', {d: 'M' + r1(x - 5) + ' ' + r1(top - 23) + ' l10 10 m0 -10 l-10 10'}, g);
    } else {
      el('path', {d: 'M' + r1(x - 10) + ' ' + r1(top - 10) + ' a10 10 0 1 1 20 0',
                  'marker-end': arrow}, g);
      text(g, x + 14, top - 22, 'M');
    }
    var above = labelled[q.node] || 0;
    labelled[q.node] = above + 1;
    // Near the right edge the label stands to the left of its load.
    if (x > W - 90) text(svg, x - 6, top - 40 - 13 * above, num(QQ, 4) + unit, 'label', 'end');
    else text(svg, x + 6, top - 40 - 13 * above, num(QQ, 4) + unit);
  });
  var bar = Math.pow(10, Math.floor(Math.log10(length / 5)));
  el('line', {'class': 'scalebar', x1: X(0), y1: H - 12, x2: r1(X(bar)), y2: H - 12}, svg);
  text(svg, X(bar) + 6, H - 8, num(bar) + ' m', 'tick');
}

// ---- The deflection line in both planes, support nodes, journal centres.
function deflection(holder) {
  if (!R.nodes.length) return;
  var xs = nodePositions(), lo = 0, hi = 0;
  R.nodes.forEach(function (n) {
    lo = Math.min(lo, val(n.UX_m) * UM, val(n.UY_m) * UM);
    hi = Math.max(hi, val(n.UX_m) * UM, val(n.UY_m) * UM);
  });
  var centres = R.bearings.map(function (b, s) {
    var bd = C.supports[s].bearing;
    var c = [(val(bd.X0_m) + val(b.x_m)) * UM, (val(bd.Y0_m) + val(b.y_m)) * UM];
    lo = Math.min(lo, c[0], c[1]);
    hi = Math.max(hi, c[0], c[1]);
    return c;
  });
  var W = 960, H = 380, x1 = xs[xs.length - 1], yk = niceTicks(lo, hi, 6);
  var X = scale(0, x1, 80, W - 20), Y = scale(yk.lo, yk.hi, H - 60, 20);
  var svg = figure(holder, 'fig-deflection', W, H, 'Deflection line',
      'Node displacements UX and UY in micrometres along the shaft; dashed lines: support ' +
      'nodes; diamonds: the journal centres (bearing centre X0, Y0 plus the journal\'s ' +
      'position in the bearing). Hover over a node for its displacement and rotation.');
  axes(svg, X, Y, ticksWithin(0, x1, 8), yk.ticks, 80, W - 20, 20, H - 60,
       'axial position [m]', 'displacement [\u00b5m]');
  el('line', {'class': 'zero', x1: 80, y1: r1(Y(0)), x2: W - 20, y2: r1(Y(0))}, svg);
  C.supports.forEach(function (sp, s) {
    if (sp.NWP < 1 || sp.NWP > xs.length) return;
    var x = r1(X(xs[sp.NWP - 1]));
    el('line', {'class': 'support-line', x1: x, y1: 20, x2: x, y2: H - 60}, svg);
    text(svg, x, 16, 'S' + (s + 1), 'label', 'middle');
  });
  [['x (horizontal)', 'line-x', 'UX_m', 'FX_rad', 'X'],
   ['y (vertical)', 'line-y', 'UY_m', 'FY_rad', 'Y']].forEach(function (p) {
    var d = '';
    R.nodes.forEach(function (n, i) {
      d += (i ? ' L' : 'M') + r1(X(xs[i])) + ' ' + r1(Y(val(n[p[2]]) * UM));
    });
    el('path', {'class': p[1], d: d}, svg);
    R.nodes.forEach(function (n, i) {
      tip(el('circle', {'class': p[1], cx: r1(X(xs[i])), cy: r1(Y(val(n[p[2]]) * UM)), r: 3}, svg),
          'node ' + (i + 1) + ', plane ' + p[0] + ': U' + p[4] + ' = ' +
          num(val(n[p[2]]) * UM, 6) + ' \u00b5m, F' + p[4] + ' = ' + num(n[p[3]], 6) + ' rad');
    });
  });
  centres.forEach(function (c, s) {
    var nwp = C.supports[s].NWP;
    if (nwp < 1 || nwp > xs.length) return;
    var x = X(xs[nwp - 1]);
    [0, 1].forEach(function (k) {
      tip(el('path', {'class': 'journal ' + (k ? 'line-y' : 'line-x'),
                      d: 'M' + r1(x) + ' ' + r1(Y(c[k]) - 6) + ' l6 6 l-6 6 l-6 -6 z'}, svg),
          'support ' + (s + 1) + ': journal centre ' + (k ? 'y' : 'x') + ' = ' + num(c[k], 6) +
          ' \u00b5m');
    });
  });
  var lg = el('g', {'class': 'legend'}, svg);
  el('line', {'class': 'line-x', x1: 100, y1: H - 14, x2: 130, y2: H - 14}, lg);
  text(lg, 136, H - 10, 'UX, x plane (horizontal)', '');
  el('line', {'class': 'line-y', x1: 330, y1: H - 14, x2: 360, y2: H - 14}, lg);
  text(lg, 366, H - 10, 'UY, y plane (vertical, up)', '');
  el('path', {'class': 'journal', d: 'M566 ' + (H - 20) + ' l6 6 l-6 6 l-6 -6 z'}, lg);
  text(lg, 578, H - 10, 'journal centre in the rotor model', '');
}

// ---- One bearing: lobes, journal, load, attitude angle, minimum film.
function bore(holder, s) {
  var b = R.bearings[s], bd = C.supports[s].bearing, Cm = val(bd.C_m), D = val(bd.D_m);
  if (!(Cm > 0) || !(D > 0)) return;
  var W = 420, H = 420, cx = 210, cy = 210, Rd = 85, offmax = 0;
  bd.segments.forEach(function (g) { offmax = Math.max(offmax, Math.hypot(val(g.OFF1), val(g.OFF2))); });
  var K = 65 / (Cm * (1 + offmax)), exaggeration = K / (Rd / (D / 2));
  var SX = function (x) { return r1(cx + x); }, SY = function (y) { return r1(cy - y); };
  // The minimum film, from the film thicknesses of the final evaluation.
  var hmin = NaN, amin = 0;
  b.segments.forEach(function (f) {
    f.h_m.forEach(function (h, i) { h = val(h); if (!(h >= hmin)) { hmin = h; amin = val(f.phi_rad[i]); } });
  });
  var found = isFinite(hmin);
  var svg = figure(holder, 'fig-bore-' + (s + 1), W, H, 'Support ' + (s + 1) + ': journal in its bore',
      'Seen along the shaft, x to the right, y up. Clearance and journal displacement drawn ' +
      num(exaggeration, 3) + ' times their size (C = ' + num(Cm * UM, 5) + ' \u00b5m, D = ' +
      num(D * MM, 5) + ' mm). Lobes with their offsets, the journal at EPS = ' + num(b.EPS, 5) +
      ', the line of centres and the attitude angle GAM, the load W on the bearing, and the ' +
      'point of minimum film' + (found ? ' (' + num(hmin * UM, 4) + ' \u00b5m)' : '') +
      '; the green arc \u03c9 outside the bore shows the sense of rotation (from x towards y). Hover for values.');
  var arrow = arrowMarker(svg, 'arrow-bore-' + (s + 1));
  el('line', {'class': 'grid', x1: 20, y1: cy, x2: W - 20, y2: cy}, svg);
  el('line', {'class': 'grid', x1: cx, y1: 20, x2: cx, y2: H - 20}, svg);
  text(svg, W - 22, cy - 4, 'x', 'label', 'end');
  text(svg, cx + 5, 30, 'y');
  bd.segments.forEach(function (g, i) {
    var a0 = val(g.FI1_deg) / DEG, a1 = val(g.FI2_deg) / DEG, d = '';
    for (var j = 0; j <= 90; ++j) {
      var a = a0 + (a1 - a0) * j / 90;
      var rr = Rd + K * Cm * (1 + val(g.OFF1) * Math.cos(a) + val(g.OFF2) * Math.sin(a));
      d += (j ? ' L' : 'M') + SX(rr * Math.cos(a)) + ' ' + SY(rr * Math.sin(a));
    }
    tip(el('path', {'class': 'lobe', d: d}, svg), 'lobe ' + (i + 1) + ': ' + num(g.FI1_deg) +
        '\u00b0 to ' + num(g.FI2_deg) + '\u00b0, offset (' + num(g.OFF1) + ', ' + num(g.OFF2) + ') C');
  });
  var jx = K * val(b.x_m), jy = K * val(b.y_m);
  el('circle', {'class': 'journal', cx: SX(jx), cy: SY(jy), r: Rd}, svg);
  bd.segments.forEach(function (g, i) {  // over the journal
    if (val(g.OFF1) !== 0 || val(g.OFF2) !== 0)
      tip(el('circle', {'class': 'lobe-centre', cx: SX(K * Cm * g.OFF1), cy: SY(K * Cm * g.OFF2),
                        r: 2.5}, svg), 'centre of lobe ' + (i + 1));
  });
  el('line', {'class': 'centres', x1: cx, y1: cy, x2: SX(jx), y2: SY(jy)}, svg);
  tip(el('circle', {'class': 'centre', cx: SX(jx), cy: SY(jy), r: 3.5}, svg),
      'journal centre: x = ' + num(b.x_m * UM, 6) + ' \u00b5m, y = ' + num(b.y_m * UM, 6) +
      ' \u00b5m, EPS = ' + num(b.EPS, 6));
  var gam = val(b.GAM_rad) % (2 * Math.PI);
  if (gam < 0) gam += 2 * Math.PI;
  var ra = 34;
  el('path', {'class': 'angle', d: 'M' + SX(ra) + ' ' + SY(0) + ' A' + ra + ' ' + ra + ' 0 ' +
              (gam > Math.PI ? 1 : 0) + ' 0 ' + SX(ra * Math.cos(gam)) + ' ' + SY(ra * Math.sin(gam))}, svg);
  tip(text(svg, cx + 1.35 * ra * Math.cos(gam / 2), cy - 1.35 * ra * Math.sin(gam / 2) + 4,
           'GAM ' + num(gam * DEG, 5) + '\u00b0', 'label', 'middle'),
      'attitude angle GAM = ' + num(b.GAM_rad * DEG, 8) + '\u00b0 (from x towards y)');
  var WX = val(b.WX_N), WY = val(b.WY_N), w = Math.hypot(WX, WY);
  if (w > 0) {
    var L = 80, lg = tip(el('g', {'class': 'load'}, svg),
                         'load on the bearing: WX = ' + num(WX, 6) + ' N, WY = ' + num(WY, 6) + ' N');
    el('line', {x1: SX(jx), y1: SY(jy), x2: SX(jx + L * WX / w), y2: SY(jy + L * WY / w),
                'marker-end': arrow}, lg);
    text(lg, cx + jx + 1.15 * L * WX / w + 4, cy - jy - 1.15 * L * WY / w, 'W ' + num(w, 4) + ' N');
  }
  if (found) {
    var ux = Math.cos(amin), uy = Math.sin(amin);
    var x0 = jx + Rd * ux, y0 = jy + Rd * uy, x1 = x0 + K * hmin * ux, y1 = y0 + K * hmin * uy;
    var hg = tip(el('g', {'class': 'hmin'}, svg), 'minimum film ' + num(hmin * UM, 5) +
                 ' \u00b5m at ' + num(amin * DEG, 5) + '\u00b0');
    el('line', {x1: SX(x0), y1: SY(y0), x2: SX(x1), y2: SY(y1)}, hg);
    el('circle', {cx: SX(x0), cy: SY(y0), r: 4}, hg);
    // The label outside every lobe, on a leader from the point, set off to
    // the side it points to so that no outline runs through it.
    var ro = Rd + K * Cm * (1 + offmax) + 10, lx = ro * ux, ly = ro * uy;
    el('line', {'class': 'leader', x1: SX(x1), y1: SY(y1), x2: SX(lx), y2: SY(ly)}, hg);
    text(hg, cx + lx + 4 * ux, cy - ly - 4 * uy + 4 + 6 * -uy,
         'h min', 'label', ux > 0.35 ? 'start' : ux < -0.35 ? 'end' : 'middle');
  }
  // The sense of rotation (from x towards y: anticlockwise here), on an arc
  // outside the bore on the side away from the minimum film.
  var mid = (found ? amin : -Math.PI / 2) + Math.PI, ra2 = Rd + K * Cm * (1 + offmax) + 14;
  var b0 = mid - 0.35, b1 = mid + 0.35;
  var rg = tip(el('g', {'class': 'rotation'}, svg), 'the shaft turns from x towards y (anticlockwise in this view)');
  el('path', {d: 'M' + SX(ra2 * Math.cos(b0)) + ' ' + SY(ra2 * Math.sin(b0)) + ' A' + ra2 + ' ' + ra2 +
              ' 0 0 0 ' + SX(ra2 * Math.cos(b1)) + ' ' + SY(ra2 * Math.sin(b1)),
              'marker-end': arrowMarker(svg, 'arrow-rot-' + (s + 1), 'rot')}, rg);
  var lc = Math.cos(mid), ls = Math.sin(mid);
  text(rg, cx + (ra2 + 9) * lc, cy - (ra2 + 9) * ls + 5 + 5 * -ls, '\u03c9', 'label omega',
       lc > 0.35 ? 'start' : lc < -0.35 ? 'end' : 'middle');
}

// The extent and range of a bearing's pressure field.
function fieldRange(b) {
  var r = {a0: Infinity, a1: -Infinity, zmax: 0, pmin: 0, pmax: -Infinity, apk: 0, zpk: 0};
  b.segments.forEach(function (f) {
    if (f.NFI1 < 2 || f.NZ1 < 1) return;
    r.a0 = Math.min(r.a0, val(f.phi_rad[0]) * DEG);
    r.a1 = Math.max(r.a1, val(f.phi_rad[f.NFI1 - 1]) * DEG);
    r.zmax = Math.max(r.zmax, val(f.z_m[f.NZ1 - 1]));
    f.p_Pa.forEach(function (row, j) {
      row.forEach(function (p, i) {
        p = val(p);
        if (!isFinite(p)) return;
        r.pmin = Math.min(r.pmin, p);
        if (p > r.pmax) { r.pmax = p; r.apk = val(f.phi_rad[i]) * DEG; r.zpk = val(f.z_m[j]); }
      });
    });
  });
  return r;
}

// ---- One bearing's pressure unwrapped: colour map with its scale and peak.
function pressureMap(holder, s) {
  var b = R.bearings[s], fr = fieldRange(b);
  if (!isFinite(fr.a0) || !isFinite(fr.pmax)) return;
  var zmax = fr.zmax > 0 ? fr.zmax : val(C.supports[s].bearing.LB_m) / 2;
  var W = 960, H = 300, X = scale(fr.a0, fr.a1, 80, W - 120), Y = scale(-zmax * MM, zmax * MM, H - 60, 20);
  var svg = figure(holder, 'fig-pressure-' + (s + 1), W, H, 'Support ' + (s + 1) + ': film pressure',
      'The pressure of the final evaluation unwrapped: angle from the x axis against the axial ' +
      'position from the mid-plane (the field is symmetric about it and is drawn on both halves); ' +
      'the colour scale on the right, the peak marked (' + num(fr.pmax * KPA, 5) + ' kPa). Lobes ' +
      'without load show the supply pressure. Hover over a cell for its pressure and film thickness.');
  var cmin = Math.min(0, fr.pmin), cmax = fr.pmax > cmin ? fr.pmax : cmin + 1;
  axes(svg, X, Y, ticksWithin(fr.a0, fr.a1, 8), ticksWithin(-zmax * MM, zmax * MM, 4),
       80, W - 120, 20, H - 60, 'angle from x towards y [\u00b0]', 'axial position [mm]');
  var cells = el('g', {'class': 'cells'}, svg);  // over the grid
  b.segments.forEach(function (f) {
    if (f.NFI1 < 2 || f.NZ1 < 1) return;
    var da = (val(f.phi_rad[1]) - val(f.phi_rad[0])) * DEG;
    var dz = f.NZ1 > 1 ? val(f.z_m[1]) - val(f.z_m[0]) : zmax;
    var fa0 = val(f.phi_rad[0]) * DEG, fa1 = val(f.phi_rad[f.NFI1 - 1]) * DEG, zend = val(f.z_m[f.NZ1 - 1]);
    f.p_Pa.forEach(function (row, j) {
      var z = val(f.z_m[j]), zlo = Math.max(0, z - dz / 2), zhi = Math.min(zend, z + dz / 2);
      row.forEach(function (p, i) {
        p = val(p);
        var a = val(f.phi_rad[i]) * DEG;
        var xl = X(Math.max(fa0, a - da / 2)), xr = X(Math.min(fa1, a + da / 2));
        var t = num(a, 5) + '\u00b0, z = \u00b1' + num(z * MM, 4) + ' mm: p = ' + num(p * KPA, 6) +
                ' kPa, h = ' + num(val(f.h_m[i]) * UM, 5) + ' \u00b5m';
        // The mid-plane row spans -zhi..zhi; the others are drawn on both halves.
        var spans = j === 0 ? [[-zhi, zhi]] : [[zlo, zhi], [-zhi, -zlo]];
        spans.forEach(function (sp) {
          var y0 = Y(sp[1] * MM), y1 = Y(sp[0] * MM);
          tip(el('rect', {x: r1(xl), y: r1(y0), width: r1(xr - xl + 0.4), height: r1(y1 - y0 + 0.4),
                          fill: heat((p - cmin) / (cmax - cmin))}, cells), t);
        });
      });
    });
  });
  var x = X(fr.apk), y = Y(fr.zpk * MM);
  var pk = tip(el('g', {'class': 'peak'}, svg), 'peak ' + num(fr.pmax * KPA, 6) + ' kPa at ' +
               num(fr.apk, 5) + '\u00b0, z = ' + num(fr.zpk * MM, 4) + ' mm');
  el('circle', {cx: r1(x), cy: r1(y), r: 6}, pk);
  el('path', {d: 'M' + r1(x - 9) + ' ' + r1(y) + ' h18 M' + r1(x) + ' ' + r1(y - 9) + ' v18'}, pk);
  text(pk, x + 9, y - 9, 'peak ' + num(fr.pmax * KPA, 4) + ' kPa', 'label peak-label');
  var bx = W - 90, S = scale(cmin * KPA, cmax * KPA, H - 60, 20), sg = el('g', {'class': 'scale'}, svg);
  for (var i = 0; i < 40; ++i) {
    var v0 = cmin + i / 40 * (cmax - cmin), v1 = cmin + (i + 1) / 40 * (cmax - cmin);
    el('rect', {x: bx, y: r1(S(v1 * KPA)), width: 18, height: r1(S(v0 * KPA) - S(v1 * KPA) + 0.4),
                fill: heat((i + 0.5) / 40)}, sg);
  }
  ticksWithin(cmin * KPA, cmax * KPA, 5).forEach(function (v) {
    text(sg, bx + 22, S(v) + 4, num(v, 5), 'tick');
  });
  text(sg, bx, 12, 'p [kPa]', 'title');
}

// ---- One bearing's mid-plane pressure against the angle.
function pressureProfile(holder, s) {
  var b = R.bearings[s], fr = fieldRange(b);
  if (!isFinite(fr.a0)) return;
  var lo = 0, hi = 0;
  b.segments.forEach(function (f) {
    f.p_Pa[0].forEach(function (p) { p = val(p) * KPA; if (isFinite(p)) { lo = Math.min(lo, p); hi = Math.max(hi, p); } });
  });
  var W = 960, H = 280, yk = niceTicks(lo, hi, 5);
  var X = scale(fr.a0, fr.a1, 80, W - 120), Y = scale(yk.lo, yk.hi, H - 60, 20);
  var svg = figure(holder, 'fig-profile-' + (s + 1), W, H, 'Support ' + (s + 1) + ': mid-plane pressure',
      'The film pressure on the bearing\'s mid-plane (z = 0) along the angle, lobe by lobe. Hover ' +
      'over a point for its pressure and film thickness.');
  axes(svg, X, Y, ticksWithin(fr.a0, fr.a1, 8), yk.ticks, 80, W - 120, 20, H - 60,
       'angle from x towards y [\u00b0]', 'p [kPa]');
  b.segments.forEach(function (f, g) {
    if (f.NFI1 < 2 || f.NZ1 < 1) return;
    var d = '', dots = el('g', {'class': 'profile-dots'});
    f.p_Pa[0].forEach(function (p, i) {
      p = val(p) * KPA;
      if (!isFinite(p)) return;
      var a = val(f.phi_rad[i]) * DEG;
      d += (d ? ' L' : 'M') + r1(X(a)) + ' ' + r1(Y(p));
      tip(el('circle', {cx: r1(X(a)), cy: r1(Y(p)), r: 2.2}, dots), 'lobe ' + (g + 1) + ', ' +
          num(a, 5) + '\u00b0: p = ' + num(p, 6) + ' kPa, h = ' + num(val(f.h_m[i]) * UM, 5) + ' \u00b5m');
    });
    el('path', {'class': 'profile', d: d}, svg);
    svg.appendChild(dots);
  });
}

// ---- A bearing's heat balance (--thermal): the bulk temperature of the oil
// from the leading edges of the lobes to their trailing edges, the effective
// temperature of the film's viscosity, the flows in and out.
function heatBalance(holder, s) {
  var t = R.bearings[s].thermal;
  if (!t) return;
  var tin = val(t.T_in_C), tout = val(t.T_out_C), teff = val(t.T_eff_C);
  if (!isFinite(tin) || !isFinite(tout)) return;
  var W = 960, H = 260, yk = niceTicks(tin - 1, tout + 1, 5);
  var X = scale(0, 1, 80, W - 200), Y = scale(yk.lo, yk.hi, H - 60, 20);
  var svg = figure(holder, 'fig-thermal-' + (s + 1), W, H,
      'Support ' + (s + 1) + ': the oil through the film',
      'The adiabatic balance: the oil enters the film at T_in (fresh oil mixed with the hot ' +
      'oil carried over), all the friction power (' + num(val(t.friction_W) / 1000, 4) +
      ' kW) heats it to T_out, drawn as a straight rise from the leading edges of the lobes ' +
      'to their trailing edges; the film\'s viscosity (' + num(t.viscosity_Pa_s, 4) +
      ' Pa s) is that at the effective temperature T_eff (dashed). Right: the flows ' +
      '[l/min]. Hover over a point for its value.');
  axes(svg, X, Y, [0, 0.25, 0.5, 0.75, 1], yk.ticks, 80, W - 200, 20, H - 60,
       'along the film, leading edge (0) to trailing edge (1)', 'T [\u00b0C]');
  el('path', {'class': 'line-y', d: 'M' + r1(X(0)) + ' ' + r1(Y(tin)) + ' L' + r1(X(1)) + ' ' +
              r1(Y(tout))}, svg);
  el('line', {'class': 'series dashed line-x', stroke: '#1f77b4', x1: r1(X(0)), y1: r1(Y(teff)),
              x2: r1(X(1)), y2: r1(Y(teff))}, svg);
  [[0, tin, 'T_in'], [1, tout, 'T_out'], [0.5, teff, 'T_eff']].forEach(function (p) {
    tip(el('circle', {'class': p[2] === 'T_eff' ? 'line-x' : 'line-y', cx: r1(X(p[0])),
                      cy: r1(Y(p[1])), r: 4}, svg), p[2] + ' = ' + num(p[1], 5) + ' \u00b0C');
    text(svg, X(p[0]) + (p[0] === 1 ? -6 : 6), Y(p[1]) - 8, p[2], 'tick',
         p[0] === 1 ? 'end' : 'start');
  });
  var L = 60000, x0 = W - 180;
  [['inflow', t.inflow_m3_per_s], ['side flow', t.side_flow_m3_per_s],
   ['supply', t.supply_flow_m3_per_s]].forEach(function (f, i) {
    text(svg, x0, 40 + 24 * i, f[0] + ': ' + num(val(f[1]) * L, 4), 'tick', 'start');
  });
}

// ---- The reactions pass by pass.
function convergence(holder) {
  if (!R.passes.length) return;
  var lo = 0, hi = 0, ns = 0, n = R.passes.length;
  R.passes.forEach(function (p) {
    ns = Math.max(ns, p.supports.length);
    p.supports.forEach(function (s) {
      lo = Math.min(lo, val(s.QX_N), val(s.QY_N));
      hi = Math.max(hi, val(s.QX_N), val(s.QY_N));
    });
  });
  var W = 960, H = 340, yk = niceTicks(lo, hi, 6), x1 = Math.max(n - 1, 1);
  var X = scale(0, x1, 80, W - 20), Y = scale(yk.lo, yk.hi, H - 70, 20);
  var stopped = R.outcome.status !== 'finished';
  var svg = figure(holder, 'fig-convergence', W, H, 'Convergence of the global loop',
      'The support reactions QX and QY of every block of the iteration map, the initial state ' +
      'first' + (stopped ? '; the run stopped after the last block shown'
                         : '; the last block is the final pass with the film coefficients') +
      '. Hover over a point for its values.');
  var xt = [], every = Math.max(1, Math.floor(n / 12));
  for (var k = 0; k < n; k += every) xt.push(k);
  axes(svg, X, Y, xt, yk.ticks, 80, W - 20, 20, H - 70, 'map block (0: initial state)', 'reaction [N]');
  for (var s = 0; s < ns; ++s) {
    ['QX_N', 'QY_N'].forEach(function (q) {
      var d = '', dots = el('g', {});
      R.passes.forEach(function (p, k) {
        if (s >= p.supports.length) return;
        var st = p.supports[s], v = val(st[q]);
        d += (d ? ' L' : 'M') + r1(X(k)) + ' ' + r1(Y(v));
        tip(el('circle', {cx: r1(X(k)), cy: r1(Y(v)), r: 3, fill: COLOURS[s % 9]}, dots),
            'block ' + k + ' (ITERG ' + p.ITERG + (p['final'] ? ', final pass' : '') + '), support ' +
            (s + 1) + ': ' + q.slice(0, 2) + ' = ' + num(v, 6) + ' N, EPS = ' + num(st.EPS, 5));
      });
      el('path', {'class': 'series' + (q === 'QX_N' ? ' dashed' : ''), stroke: COLOURS[s % 9], d: d}, svg);
      svg.appendChild(dots);
    });
  }
  var lx = 80;
  for (s = 0; s < ns; ++s, lx += 70) {
    var lg = el('g', {'class': 'legend'}, svg);
    el('line', {x1: lx, y1: H - 14, x2: lx + 24, y2: H - 14, stroke: COLOURS[s % 9]}, lg);
    text(lg, lx + 30, H - 10, 'S' + (s + 1), '');
  }
  text(svg, lx + 10, H - 10, 'solid: QY, dashed: QX', 'legend');
}

// ---- The bearing search in which the run stopped: the journal's path in the
// bore and, evaluation by evaluation, the directions and the eccentricity.
function searchMap(holder) {
  var st = R.outcome.stop && R.outcome.stop.search;
  if (!st || !st.length) return;
  var n = st.length, sup = st[n - 1].support;
  var W = 960, H = 400;
  var svg = figure(holder, 'fig-search', W, H, 'Support ' + sup + ': the search that stopped',
      'Left: the journal centre at each of the ' + n + ' evaluations, seen along the shaft (x to ' +
      'the right, y up; circles of equal EPS), from the start (green) to the evaluation ' +
      'where the run stopped (red cross). Right: for each evaluation the direction FI of the film ' +
      'force and the attitude GAM (above) and the eccentricity ratio EPS (below); thin lines mark ' +
      'a new eccentricity step ISO. Hover over a point for its map line.');
  function line(e) {
    return 'evaluation ' + (st.indexOf(e) + 1) + ': ISO = ' + e.ISO + ', ITG = ' + e.ITG + ', FI = ' +
        num(e.FI_deg, 5) + '\u00b0, EPS = ' + num(e.EPS, 5) + ', GAM = ' + num(e.GAM_deg, 5) +
        '\u00b0, WX = ' + num(e.WX_N, 5) + ' N, WY = ' + num(e.WY_N, 5) + ' N';
  }
  // The path in the bore.
  // Drawn to the path's own size, with rings of equal EPS (and EPS = 1 when it fits).
  var cx = 180, cy = 200, Rb = 150, emax = 0;
  st.forEach(function (e) { if (isFinite(val(e.EPS))) emax = Math.max(emax, val(e.EPS)); });
  var rings = niceTicks(0, emax > 0 ? emax : 1, 4), k = Rb / Math.min(rings.hi, 1);
  var P = st.map(function (e) {
    var g = val(e.GAM_deg) / DEG;
    return [cx + k * val(e.EPS) * Math.cos(g), cy - k * val(e.EPS) * Math.sin(g)];
  });
  el('line', {'class': 'grid', x1: cx - Rb - 10, y1: cy, x2: cx + Rb + 10, y2: cy}, svg);
  el('line', {'class': 'grid', x1: cx, y1: cy - Rb - 10, x2: cx, y2: cy + Rb + 10}, svg);
  rings.ticks.forEach(function (v) {
    if (v <= 0 || v > 1 || v * k > Rb + 1) return;
    el('circle', {'class': v === 1 ? 'limit' : 'ring', cx: cx, cy: cy, r: r1(k * v)}, svg);
    text(svg, r1(cx + k * v * 0.7071) + 3, r1(cy - k * v * 0.7071) - 3, 'EPS ' + num(v, 3), 'tick');
  });
  text(svg, cx + Rb + 8, cy - 4, 'x', 'label');
  text(svg, cx + 5, cy - Rb - 2, 'y');
  var d = '';
  P.forEach(function (p, i) { d += (i ? ' L' : 'M') + r1(p[0]) + ' ' + r1(p[1]); });
  el('path', {'class': 'search-path', d: d}, svg);
  P.forEach(function (p, i) {
    tip(el('circle', {'class': 'search-point', cx: r1(p[0]), cy: r1(p[1]), r: 2.5}, svg), line(st[i]));
  });
  tip(el('circle', {'class': 'search-start', cx: r1(P[0][0]), cy: r1(P[0][1]), r: 5}, svg), 'start: ' + line(st[0]));
  var e = P[n - 1];
  tip(el('path', {'class': 'search-end', d: 'M' + r1(e[0] - 6) + ' ' + r1(e[1] - 6) + ' l12 12 m0 -12 l-12 12'}, svg),
      'stopped: ' + line(st[n - 1]));
  // The map against the evaluation number.
  var xl = 420, xr = W - 20, X = scale(1, Math.max(n, 2), xl, xr);
  // Angles brought into 0..360 (the map's GAM goes on turning); a line is
  // broken where it wraps.
  function wrap(v) { v = val(v) % 360; return v < 0 ? v + 360 : v; }
  var ehi = 0;
  st.forEach(function (e) { if (isFinite(val(e.EPS))) ehi = Math.max(ehi, val(e.EPS)); });
  var ak = {lo: 0, hi: 360, ticks: [0, 90, 180, 270, 360]}, ek = niceTicks(0, ehi, 3);
  var YA = scale(ak.lo, ak.hi, 170, 20), YE = scale(ek.lo, ek.hi, 330, 225);
  var xt = ticksWithin(1, Math.max(n, 2), 8).filter(function (v) { return v === Math.round(v); });
  axes(svg, X, YA, xt, ak.ticks, xl, xr, 20, 170, '', 'angle, 0..360 [\u00b0]');
  axes(svg, X, YE, xt, ek.ticks, xl, xr, 225, 330, 'evaluation of the search', 'EPS');
  st.forEach(function (e, i) {
    if (i > 0 && e.ISO !== st[i - 1].ISO)
      [[20, 170], [225, 330]].forEach(function (y) {
        el('line', {'class': 'iso-step', x1: r1(X(i + 0.5)), y1: y[0], x2: r1(X(i + 0.5)), y2: y[1]}, svg);
      });
  });
  [['FI_deg', YA, 'series-fi', 'circle', wrap], ['GAM_deg', YA, 'series-gam dashed', 'square', wrap],
   ['EPS', YE, 'series-eps', 'triangle', val]].forEach(function (q) {
    var dd = '', prev = NaN;
    st.forEach(function (e, i) {
      var v = q[4](e[q[0]]);
      if (!isFinite(v)) { prev = NaN; return; }
      dd += (isFinite(prev) && Math.abs(v - prev) <= 180 ? ' L' : 'M') + r1(X(i + 1)) + ' ' + r1(q[1](v));
      prev = v;
    });
    el('path', {'class': 'series ' + q[2], d: dd}, svg);
    st.forEach(function (e, i) {
      var v = q[4](e[q[0]]);
      if (isFinite(v)) tip(marker(svg, q[3], X(i + 1), q[1](v), q[2].split(' ')[0]), line(e));
    });
  });
  var lg = el('g', {'class': 'legend'}, svg);
  [['series-fi', 'circle', 'FI, direction of the film force'], ['series-gam dashed', 'square', 'GAM, attitude'],
   ['series-eps', 'triangle', 'EPS']].forEach(function (q, i) {
    var x = xl + 10 + [0, 250, 400][i];
    el('line', {'class': 'series ' + q[0], x1: x, y1: H - 16, x2: x + 28, y2: H - 16}, lg);
    marker(lg, q[1], x + 14, H - 16, q[0].split(' ')[0]);
    text(lg, x + 34, H - 12, q[2], '');
  });
}
// A point marker of one shape: circle, square, triangle, diamond.
function marker(parent, shape, x, y, cls) {
  x = r1(x); y = r1(y);
  if (shape === 'circle') return el('circle', {'class': 'mark ' + cls, cx: x, cy: y, r: 3.2}, parent);
  if (shape === 'square') return el('rect', {'class': 'mark ' + cls, x: x - 3, y: y - 3, width: 6, height: 6}, parent);
  if (shape === 'triangle') return el('path', {'class': 'mark ' + cls, d: 'M' + x + ' ' + (y - 4) + ' l4 7 h-8 z'}, parent);
  return el('path', {'class': 'mark ' + cls, d: 'M' + x + ' ' + (y - 4) + ' l4 4 l-4 4 l-4 -4 z'}, parent);
}

// ---- The damped modes at the run's speed (zelbaros --report), when given.
function modes(holder) {
  var D = R.dynamics;
  if (D.message) {
    var p = document.createElement('p');
    p.textContent = 'No modes: ' + D.message;
    holder.appendChild(p);
  }
  table(holder, 'Damped modes of the rotor in its bearings at ' + num(D.speed_rpm, 6) +
        ' rev/min (docs/dynamics.md)',
        ['mode', 'frequency [Hz]', 'whirl', 'whirl ratio', 'log. decrement', 'damping ratio'],
        D.modes.map(function (m) {
          return [String(m.mode), num(m.frequency_hz, 5), m.whirl, num(m.whirl_ratio, 3),
                  num(m.log_decrement, 3) + (val(m.log_decrement) < 0 ? ' (unstable)' : ''),
                  num(m.damping_ratio, 3)];
        }));
}

// ---- Draw, then record what was drawn.
if (R.dynamics) draw('modes', modes);
draw('rotor', rotor);
draw('deflection', deflection);
R.bearings.forEach(function (b, s) {
  draw('bore-' + (s + 1), function (h) { bore(h, s); });
  draw('pressure-' + (s + 1), function (h) { pressureMap(h, s); pressureProfile(h, s); });
  draw('thermal-' + (s + 1), function (h) { heatBalance(h, s); });
});
draw('search', searchMap);
draw('convergence', convergence);
recordDrawn();
