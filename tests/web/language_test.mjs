// The page's language from the browser's list: the first Chinese or English tag decides, with
// traditional script for Taiwan, Hong Kong, Macau and zh-Hant, simplified for any other Chinese.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {chooseLanguage, textsFor} from '../../web/site/i18n.mjs';

const CASES = [
  [['zh-CN'], 'zh-Hans'], [['zh'], 'zh-Hans'], [['zh-SG', 'en'], 'zh-Hans'],
  [['zh-Hans-HK'], 'zh-Hans'], [['zh-TW'], 'zh-Hant'], [['zh-HK'], 'zh-Hant'],
  [['zh-MO'], 'zh-Hant'], [['zh-Hant'], 'zh-Hant'], [['ZH-tw'], 'zh-Hant'],
  [['en-US', 'zh-CN'], 'en'], [['fr-FR', 'zh-TW', 'en'], 'zh-Hant'], [['fr', 'de'], 'en'],
  [[], 'en'], [['zhx'], 'en'],
];

for (const [languages, expected] of CASES) {
  test(`${JSON.stringify(languages)} shows ${expected}`, () => {
    assert.equal(chooseLanguage(languages), expected);
  });
}

test('every language has every text the English page has', () => {
  const english = Object.keys(textsFor('en')).sort();
  for (const language of ['zh-Hans', 'zh-Hant']) {
    assert.deepEqual(Object.keys(textsFor(language)).sort(), english, language);
  }
});
