// The page's words in Simplified Chinese, Traditional Chinese and English, chosen from the
// browser's languages. The library's refusals stay the command line's English.
const TEXTS = {
  en: {
    tagline: 'pictures into colour character art for boards and terminals, in this browser only',
    open: 'Open…', drop: 'or drop a picture here', board: 'Board', palette: 'Palette',
    noBoard: 'none (ascii.ans, GBK)', boardPalette: "the board's", width: 'Columns',
    height: 'Rows', colours: 'Colours', allColours: 'All', twoColours: 'Black and white',
    charset: 'Characters in use (add, remove or type your own):', clear: 'Clear',
    match: 'Match', perceptual: 'perceptual', classic: 'classic', dither: 'Dither',
    areaColour: 'Seen from afar', background: 'Under transparency',
    twoColour: 'two-colour characters', viewArt: 'Art', viewPicture: 'Picture',
    viewBoth: 'Side by side', zoom: 'Zoom', fit: 'fit', downloadText: 'Download text',
    downloadPng: 'Download PNG', downloadHtml: 'Download HTML', copy: 'COPY',
    copyColourPaste: 'COPY for colour paste',
    copyCtrlU: 'COPY with ^U', copied: 'copied', copyFailed: 'the clipboard refused the text',
    loading: 'loading…', ready: 'ready', converting: 'converting…',
    converted: (art, ms) => `${art.columns} × ${art.rows} characters, ${ms} ms`,
    noPicture: 'open a picture first',
  },
  'zh-Hans': {
    tagline: '把图片变成彩色字符画，给 BBS 和终端用；只在本浏览器里处理',
    open: '打开…', drop: '或把图片拖到这里', board: '版面', palette: '调色板',
    noBoard: '无（ascii.ans，GBK）', boardPalette: '版面默认', width: '列数', height: '行数',
    colours: '颜色', allColours: '全部', twoColours: '黑白',
    charset: '所用字符集(可自行增减或自行设置)：', clear: '清空', match: '配色',
    perceptual: '感知', classic: '经典', dither: '抖动', areaColour: '远看效果',
    background: '透明处底色', twoColour: '双色字', viewArt: 'Ascii图', viewPicture: '原图',
    viewBoth: '并排', zoom: '缩放', fit: '适应', downloadText: '下载文本',
    downloadPng: '下载 PNG', downloadHtml: '下载 HTML', copy: 'COPY',
    copyColourPaste: '彩色粘贴 COPY',
    copyCtrlU: '^U COPY', copied: '已复制', copyFailed: '剪贴板拒绝了文本', loading: '载入中…',
    ready: '就绪', converting: '转换中…',
    converted: (art, ms) => `${art.columns} × ${art.rows} 字符，${ms} 毫秒`,
    noPicture: '请先打开图片',
  },
  'zh-Hant': {
    tagline: '把圖片變成彩色字元畫，給 BBS 和終端機用；只在本瀏覽器裡處理',
    open: '開啟…', drop: '或把圖片拖到這裡', board: '看板', palette: '調色盤',
    noBoard: '無（ascii.ans，GBK）', boardPalette: '看板預設', width: '欄數', height: '列數',
    colours: '顏色', allColours: '全部', twoColours: '黑白',
    charset: '所用字元集(可自行增減或自行設定)：', clear: '清空', match: '配色',
    perceptual: '感知', classic: '經典', dither: '抖動', areaColour: '遠看效果',
    background: '透明處底色', twoColour: '雙色字', viewArt: 'Ascii圖', viewPicture: '原圖',
    viewBoth: '並排', zoom: '縮放', fit: '適應', downloadText: '下載文字',
    downloadPng: '下載 PNG', downloadHtml: '下載 HTML', copy: 'COPY',
    copyColourPaste: '彩色貼上 COPY',
    copyCtrlU: '^U COPY', copied: '已複製', copyFailed: '剪貼簿拒絕了文字', loading: '載入中…',
    ready: '就緒', converting: '轉換中…',
    converted: (art, ms) => `${art.columns} × ${art.rows} 字元，${ms} 毫秒`,
    noPicture: '請先開啟圖片',
  },
};

// 'zh-Hant' for Chinese in Taiwan, Hong Kong, Macau or in traditional script, 'zh-Hans' for any
// other Chinese, 'en' otherwise: the first of the browser's languages that is one of them.
export function chooseLanguage(languages) {
  for (const tag of languages) {
    const lower = String(tag).toLowerCase();
    if (/^zh-(tw|hk|mo)\b|^zh-hant\b/.test(lower)) return 'zh-Hant';
    if (lower === 'zh' || lower.startsWith('zh-')) return 'zh-Hans';
    if (lower === 'en' || lower.startsWith('en-')) return 'en';
  }
  return 'en';
}

export function textsFor(language) {
  return TEXTS[language] ?? TEXTS.en;
}
