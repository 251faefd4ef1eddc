// Appended to a copy of the teacher's page by scripts/check-overview.sh (the page itself has
// no script): measures the laid-out page and writes what it found into <pre id="uitslag">.
(function () {
  const problems = [];
  const mm = 96 / 25.4;
  const a4 = 210 * mm;
  const root = document.documentElement;
  if (root.scrollWidth > Math.ceil(a4)) problems.push('page wider than A4: ' + root.scrollWidth + 'px');
  if (document.body.getBoundingClientRect().width > 180 * mm + 1)
    problems.push('body wider than A4 within 15 mm margins');
  // A kind's row has its chart; the row of what went wrong under it has none.
  const rows = document.querySelectorAll('table.kind tbody tr:not(.fouten)');
  const charts = document.querySelectorAll('table.kind tbody tr td.verloop svg.verloop');
  if (rows.length === 0 || charts.length !== rows.length)
    problems.push(charts.length + ' charts for ' + rows.length + ' rows');
  charts.forEach(function (svg, i) {
    const box = svg.getBoundingClientRect();
    const line = svg.querySelector('polyline');
    if (!line || !line.getAttribute('points') || box.width < 20 || box.height < 10 || !svg.querySelector('circle'))
      problems.push('chart ' + i + ' is empty or missing');
  });
  const name = function (el) {
    const cls = typeof el.className === 'string' && el.className ? '.' + el.className : '';
    return el.tagName.toLowerCase() + cls + ' "' + (el.textContent || '').trim().slice(0, 40) + '"';
  };
  const inside = function (a, b) {
    return a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
  };
  const skip = function (el) {
    // What a chart's <defs> hold is drawn only where a chart uses it; what only the print
    // shows has no box on the screen.
    return el.closest('#uitslag') || el.closest('script') || el.closest('style') || el.closest('head') || el.closest('defs') ||
      (!el.closest('svg') && el.getClientRects().length === 0);
  };
  // A number of the class table on one line: its text's boxes lie on one line.
  const cells = document.querySelectorAll('table.klas td.tel');
  cells.forEach(function (td) {
    const range = document.createRange();
    range.selectNodeContents(td);
    const tops = new Set(Array.from(range.getClientRects()).map(function (r) { return Math.round(r.top); }));
    if (tops.size > 1) problems.push('number broken over lines: ' + name(td));
  });
  for (const el of document.body.querySelectorAll('*')) {
    if (skip(el)) continue;
    const svg = el.closest('svg');
    if (svg && svg !== el) {
      // A chart's drawing and labels stay inside the chart.
      if (el.tagName !== 'title' && !inside(el.getBoundingClientRect(), svg.getBoundingClientRect()))
        problems.push('outside its chart: ' + name(el));
      continue;
    }
    if (el.clientWidth > 0 && el.scrollWidth > el.clientWidth + 1) problems.push('wider than its box: ' + name(el));
    if (el.clientHeight > 0 && el.scrollHeight > el.clientHeight + 1) problems.push('taller than its box: ' + name(el));
    const parent = el.parentElement;
    if (parent && parent !== document.body && !inside(el.getBoundingClientRect(), parent.getBoundingClientRect()))
      problems.push('outside its parent: ' + name(el));
  }
  // Text that sticks out of the element that holds it.
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    const holder = text.parentElement;
    if (!text.textContent.trim() || skip(holder) || holder.closest('svg')) continue;
    const range = document.createRange();
    range.selectNodeContents(text);
    if (!inside(range.getBoundingClientRect(), holder.getBoundingClientRect()))
      problems.push('text outside its box: ' + name(holder));
  }
  const out = document.createElement('pre');
  out.id = 'uitslag';
  out.textContent = 'UITSLAG ' + JSON.stringify({charts: charts.length, rows: rows.length,
                                                  problems: problems.length, first: problems.slice(0, 40)});
  document.body.appendChild(out);
})();
