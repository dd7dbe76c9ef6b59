// The timing program's lines into the page, where its driver reads them (window.lines);
// ?args=15,400 are its arguments.
var lines = [];
var Module = {
  arguments: (new URLSearchParams(location.search).get('args') || '').split(',').filter(Boolean),
  print: function (text) {
    lines.push(text);
    document.getElementById('lines').textContent += text + '\n';
  },
};
