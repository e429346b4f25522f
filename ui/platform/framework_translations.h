// The framework's own texts (dialog buttons, file and print dialogs, the replace question) in
// Simplified Chinese, from Qt's translations installed with the system.
#pragma once

namespace glyphoria {

// Installs Qt's Chinese translations for the running application (once; later calls only
// report). False when they are not
// installed; the framework's texts then stay in English.
bool LoadFrameworkTranslations();

}  // namespace glyphoria
