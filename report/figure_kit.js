// figure_kit.js: what every page draws with: SVG elements, axes with round
// ticks, figures with captions, numbers as the tables print them, hover
// titles; once a page's figures are drawn, it records each figure's drawn
// size and any script error into the DOM for whoever checks the page. Case
// texts only ever reach a page through textContent, never as markup.
//
// The build compiles this file into the program (report::figure_kit()); a
// page gets it from the first empty line on, so these lines stay out of it.
// report::script_element() puts it and a page's own script in one function.

'use strict';
var errors = [];
window.addEventListener('error', function (e) {
  errors.push(String(e.message));
  document.body.setAttribute('data-errors', errors.join(' | '));
});
var NS = 'http://www.w3.org/2000/svg';
var DEG = 180 / Math.PI, UM = 1e6, MM = 1e3, KPA = 1e-3;
var COLOURS = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#8c564b', '#e377c2',
               '#17becf', '#7f7f7f'];

function val(v) { return v === null || v === undefined ? NaN : v; }
// As printf's %.<d>g, the same as the tables of the page.
function num(v, d) {
  v = val(v);
  if (!isFinite(v)) return '-';
  if (v === 0) return '0';
  d = d || 4;
  var r = Number(v.toPrecision(d)), e, s;
  if (!isFinite(r)) r = v;  // the largest doubles round beyond the range: written from v
  e = Math.floor(Math.log10(Math.abs(r)));
  if (e < -4 || e >= d) {
    s = r.toExponential(d - 1).replace(/\.?0+e/, 'e');
    s = s.replace(/e([+-])(\d)$/, function (m, sign, digit) { return 'e' + sign + '0' + digit; });
  } else {
    s = r.toFixed(Math.max(0, d - 1 - e));
    if (s.indexOf('.') >= 0) s = s.replace(/\.?0+$/, '');
  }
  return s;
}
function el(tag, attrs, parent) {
  var e = document.createElementNS(NS, tag);
  for (var k in attrs) e.setAttribute(k, attrs[k]);
  if (parent) parent.appendChild(e);
  return e;
}
function text(parent, x, y, s, cls, anchor) {
  var t = el('text', {x: r1(x), y: r1(y), 'class': cls || 'label'}, parent);
  if (anchor) t.setAttribute('text-anchor', anchor);
  t.textContent = s;
  return t;
}
function tip(node, s) {
  var t = document.createElementNS(NS, 'title');
  t.textContent = s;
  node.appendChild(t);
  return node;
}
// A coordinate to a tenth of a pixel; one that overflowed lies far off the figure.
function r1(v) { return isFinite(v) ? Math.round(v * 10) / 10 : v > 0 ? 1e6 : v < 0 ? -1e6 : 0; }
// Halves first: the span of two finite values may itself overflow (the
// halving is exact).
function scale(d0, d1, p0, p1) {
  var h = d1 / 2 - d0 / 2;
  return function (v) { return !(h > 0 || h < 0) ? (p0 + p1) / 2 : p0 + (v / 2 - d0 / 2) / h * (p1 - p0); };
}
// Round ticks covering [lo, hi]; lo and hi widened to the outer ticks. Where
// round ticks cannot be had (a span that overflows, or one too small for a
// step), the two ends alone.
function niceTicks(lo, hi, n) {
  if (!isFinite(lo) || !isFinite(hi)) { lo = 0; hi = 1; }
  if (hi < lo) { var t = lo; lo = hi; hi = t; }
  if (hi === lo) {
    var dd = lo === 0 ? 1 : Math.max(Math.abs(lo) * 0.1, 1e-300);
    lo = Math.max(lo - dd, -Number.MAX_VALUE);
    hi = Math.min(hi + dd, Number.MAX_VALUE);
  }
  var raw = (hi - lo) / n, mag = Math.pow(10, Math.floor(Math.log10(raw))), step = mag;
  var ms = [1, 2, 2.5, 5, 10];
  for (var i = 0; i < ms.length; ++i) if (ms[i] * mag >= raw) { step = ms[i] * mag; break; }
  var a = Math.floor(lo / step) * step, b = Math.ceil(hi / step) * step, count = (b - a) / step;
  if (!(isFinite(step) && step > 0 && isFinite(a) && isFinite(b) && count <= 100))
    return {lo: lo, hi: hi, ticks: [lo, hi]};
  lo = a;
  hi = b;
  var ticks = [];
  for (var k = 0; k <= Math.round(count); ++k) {
    var v = lo + k * step;
    if (Math.abs(v) < step * 1e-9) v = 0;
    ticks.push(Number(v.toPrecision(12)));
  }
  return {lo: lo, hi: hi, ticks: ticks};
}
function ticksWithin(lo, hi, n) {
  var eps = (hi - lo) * 1e-9;
  return niceTicks(lo, hi, n).ticks.filter(function (v) { return v >= lo - eps && v <= hi + eps; });
}
// The y ticks' texts are ytext(v) when given, else as the x ticks'.
function axes(svg, X, Y, xt, yt, xl, xr, yt_, yb, xtitle, ytitle, ytext) {
  var g = el('g', {'class': 'axes'}, svg);
  xt.forEach(function (v) {
    el('line', {'class': 'grid', x1: r1(X(v)), y1: yt_, x2: r1(X(v)), y2: yb}, g);
    text(g, X(v), yb + 14, num(v, 6), 'tick', 'middle');
  });
  yt.forEach(function (v) {
    el('line', {'class': 'grid', x1: xl, y1: r1(Y(v)), x2: xr, y2: r1(Y(v))}, g);
    text(g, xl - 5, Y(v) + 4, ytext ? ytext(v) : num(v, 6), 'tick', 'end');
  });
  el('rect', {'class': 'frame', x: xl, y: yt_, width: xr - xl, height: yb - yt_}, g);
  text(g, (xl + xr) / 2, yb + 32, xtitle, 'title', 'middle');
  var t = text(g, 0, 0, ytitle, 'title', 'middle');
  t.setAttribute('transform', 'translate(' + (xl - 52) + ',' + r1((yt_ + yb) / 2) + ') rotate(-90)');
  return g;
}
// A figure in `holder`: its svg (returned), title and caption.
function figure(holder, id, w, h, title, caption) {
  var f = document.createElement('figure');
  f.className = 'fig';
  f.id = id;
  var svg = el('svg', {'class': 'plot', viewBox: '0 0 ' + w + ' ' + h, width: w, height: h,
                       role: 'img', 'aria-label': title}, f);
  var cap = document.createElement('figcaption');
  var b = document.createElement('b');
  b.textContent = title + '. ';
  cap.appendChild(b);
  cap.appendChild(document.createTextNode(caption));
  f.appendChild(cap);
  holder.appendChild(f);
  return svg;
}
function arrowMarker(svg, id, cls) {
  var m = el('marker', {id: id, viewBox: '0 0 10 10', refX: 9, refY: 5, markerWidth: 7,
                        markerHeight: 7, orient: 'auto-start-reverse'}, el('defs', {}, svg));
  if (cls) m.setAttribute('class', cls);
  el('path', {d: 'M0 0 L10 5 L0 10 z'}, m);
  return 'url(#' + id + ')';
}

// ---- A table of rows of texts (put in as text, never as markup).
function table(holder, caption, head, rows) {
  var t = document.createElement('table'), c = document.createElement('caption');
  c.textContent = caption;
  t.appendChild(c);
  [head].concat(rows).forEach(function (row, i) {
    var tr = document.createElement('tr');
    row.forEach(function (v) {
      var td = document.createElement(i === 0 ? 'th' : 'td');
      td.textContent = v;
      tr.appendChild(td);
    });
    t.appendChild(tr);
  });
  holder.appendChild(t);
  return t;
}

// ---- Hover: the title of the element under the pointer, beside it.
var hover = document.getElementById('hover');
document.addEventListener('mousemove', function (e) {
  var title = null;
  for (var n = e.target; n && n.nodeName !== 'svg' && n.nodeType === 1; n = n.parentNode) {
    var c = n.querySelector(':scope > title');
    if (c) { title = c.textContent; break; }
  }
  if (title) {
    hover.textContent = title;
    hover.style.display = 'block';
    hover.style.left = Math.min(e.clientX + 14, window.innerWidth - hover.offsetWidth - 4) + 'px';
    hover.style.top = (e.clientY + 14) + 'px';
  } else {
    hover.style.display = 'none';
  }
});

// ---- Draw, then record what was drawn.
function draw(id, f) {
  var holder = document.getElementById(id);
  if (!holder) return;
  try { f(holder); } catch (e) { errors.push(id + ': ' + e.message); }
}
function recordDrawn() {
  var figs = document.querySelectorAll('figure.fig'), drawn = 0;
  figs.forEach(function (f) {
    var svg = f.querySelector('svg'), r = svg.getBoundingClientRect(), b = svg.getBBox();
    var ok = r.width > 0 && r.height > 0 && b.width > 0 && b.height > 0 && svg.childElementCount > 0;
    f.setAttribute('data-size', Math.round(r.width) + 'x' + Math.round(r.height));
    f.setAttribute('data-drawn', ok ? 'yes' : 'no');
    if (ok) ++drawn;
  });
  document.body.setAttribute('data-figures', figs.length);
  document.body.setAttribute('data-figures-drawn', drawn);
  document.body.setAttribute('data-errors', errors.join(' | '));
}
