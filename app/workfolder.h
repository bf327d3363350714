#pragma once

namespace ostrevan {

// Windows: where the installed program is started in its own folder (its shortcuts do so, as that
// folder exists as long as they work, and a normal user cannot write to it), it moves its working
// folder to Ostrevan in the user's Documents, wherever Documents is now, making it when missing.
// A copy unpacked from the ZIP keeps the folder it is started in. Called before anything else;
// elsewhere it does nothing.
void enterWorkFolder();

} // namespace ostrevan
