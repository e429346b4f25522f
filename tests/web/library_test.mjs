// The WebAssembly library against glyphoria-cli: for each case the text, the picture and the HTML
// page of the art from the module's pixel entry and from its file door are the command line's
// bytes, and the pictures and options the command line refuses are refused with its reasons.
//
//   node --test tests/web/library_test.mjs   (GLYPHORIA_WEB_SITE: the built site folder,
//                                             GLYPHORIA_CLI: glyphoria-cli)
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {CASES, bmpFile, cliArguments, pngFile, readBmp, scene} from './fixtures.mjs';

const site = process.env.GLYPHORIA_WEB_SITE;
const cli = process.env.GLYPHORIA_CLI && path.resolve(process.env.GLYPHORIA_CLI);
assert.ok(site && cli, 'GLYPHORIA_WEB_SITE and GLYPHORIA_CLI name the site and glyphoria-cli');

const g = await (await import(pathToFileURL(path.join(site, 'glyphoria.mjs')))).default();
const folder = mkdtempSync(path.join(tmpdir(), 'glyphoria-web-'));
process.on('exit', () => rmSync(folder, {recursive: true, force: true}));

// glyphoria-cli's ascii.ans, ascii.bmp and --html page for the picture file and options.
function commandLineArt(name, file, options) {
  const picture = path.join(folder, name);
  writeFileSync(picture, file);
  const ans = path.join(folder, 'out.ans');
  const bmp = path.join(folder, 'out.bmp');
  const html = path.join(folder, 'out.html');
  execFileSync(cli, [...cliArguments(options), '-o', ans, '--bmp', bmp, '--html', html, picture],
               {stdio: ['ignore', 'ignore', 'pipe']});
  return {text: readFileSync(ans), picture: readBmp(readFileSync(bmp)), html: readFileSync(html)};
}

// glyphoria-cli's refusal of the picture file: its message without the program's name.
function commandLineRefusal(name, file, options) {
  writeFileSync(path.join(folder, name), file);
  const run = spawnSync(cli, [...cliArguments(options), '-o', 'out.ans', '--no-bmp', name],
                        {cwd: folder, encoding: 'utf8'});
  assert.notEqual(run.status, 0, `glyphoria-cli took ${name}`);
  return run.stderr.trim().replace(/^glyphoria-cli: /, '').replace(/ \(see --help\)$/, '');
}

function assertSameArt(art, expected, encoding) {
  assert.ok(Buffer.from(art.text(encoding)).equals(expected.text), `the ${encoding} text differs`);
  const picture = art.picture();
  assert.deepEqual([picture.width, picture.height],
                   [expected.picture.width, expected.picture.height]);
  assert.ok(Buffer.from(picture.rgba).equals(Buffer.from(expected.picture.rgba)),
            'the drawn art differs');
  assert.ok(Buffer.from(art.html()).equals(expected.html), 'the HTML page differs');
}

for (const testCase of CASES) {
  test(`pixels: ${testCase.name}`, () => {
    const picture = testCase.picture();
    const file = testCase.file === 'png' ? pngFile(picture) : bmpFile(picture);
    const expected = commandLineArt(`picture.${testCase.file}`, file, testCase.options);
    const art = g.convert(picture.rgba, picture.width, picture.height, testCase.options,
                          `picture.${testCase.file}`);
    assertSameArt(art, expected, testCase.text);
  });
}

for (const testCase of CASES.filter((c) => c.file === 'bmp' && !c.large)) {
  test(`BMP file: ${testCase.name}`, () => {
    const file = bmpFile(testCase.picture());
    const expected = commandLineArt('picture.bmp', file, testCase.options);
    const art = g.open(file, 'picture.bmp', testCase.options);
    assert.ok(art, 'a BMP file converts in the library itself');
    assertSameArt(art, expected, testCase.text);
  });
}

test('a PNG file is left to the decoder of whoever calls', () => {
  assert.equal(g.open(pngFile(scene(40, 30)), 'scene.png', {}), null);
});

const small = scene(8, 8);
const REFUSED = [
  {name: 'a text file', file: 'notes.png', bytes: Buffer.from('not a picture at all\n'),
   options: {}},
  {name: 'an empty file', file: 'empty.bmp', bytes: Buffer.alloc(0), options: {}},
  {name: 'a PNG declaring 40000 x 40000 pixels', file: 'huge.png',
   bytes: pngFile(small, {width: 40000, height: 40000}), options: {}},
  {name: 'a PNG beyond --max-pixels', file: 'big.png', bytes: pngFile(scene(64, 64)),
   options: {'max-pixels': '1000'}},
  {name: 'a BMP beyond --max-pixels', file: 'big.bmp', bytes: bmpFile(scene(64, 64)),
   options: {'max-pixels': '1000'}},
  {name: 'a cut BMP file', file: 'cut.bmp', bytes: bmpFile(scene(64, 64)).subarray(0, 300),
   options: {}},
  {name: 'an unknown colour', file: 'scene.bmp', bytes: bmpFile(small), options: {colors: 'mauve'}},
  {name: 'a single colour', file: 'scene.bmp', bytes: bmpFile(small), options: {colors: '3'}},
  {name: 'an unknown board', file: 'scene.bmp', bytes: bmpFile(small), options: {board: 'bbs'}},
  {name: 'two sizes at once', file: 'scene.bmp', bytes: bmpFile(small),
   options: {width: '20', size: '20x10'}},
];

for (const refused of REFUSED) {
  test(`refused as on the command line: ${refused.name}`, () => {
    const reason = commandLineRefusal(refused.file, refused.bytes, refused.options);
    assert.throws(() => g.open(refused.bytes, refused.file, refused.options),
                  (error) => error.message === reason);
  });
}

test('pixels beyond the limit are refused before they are copied', () => {
  const reason = commandLineRefusal('big.png', pngFile(scene(64, 64)), {'max-pixels': '1000'});
  const tooLarge = reason.replace(/^big\.png: /, '');
  assert.throws(() => g.convert(new Uint8Array(0), 64, 64, {'max-pixels': '1000'}),
                (error) => error.message === tooLarge);
});

test('a text in an encoding the art has not is refused', () => {
  const art = g.convert(small.rgba, small.width, small.height, {board: 'ptt'});
  assert.throws(() => art.text('gb18030'), /no text in gb18030/);
  assert.throws(() => art.text('smth'), /no text in smth/);
});
