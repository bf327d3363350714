#include "app/workfolder.h"

namespace ostrevan {

// Started from the desktop menu, the program runs in the home directory, which is the user's own.
void enterWorkFolder() {}

} // namespace ostrevan
