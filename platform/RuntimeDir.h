// The per-user runtime folder the toolkit expects from the session.
#pragma once

namespace runtimedir {

// The toolkit keeps per-user runtime files in the folder XDG_RUNTIME_DIR names, and prints an
// English warning on the terminal at every start when the session names none (a plain terminal,
// a remote shell, root). Where it is not set, this names a private folder of the user's (made with
// the owner's rights only, as the toolkit requires), so that the toolkit finds what it needs and
// says nothing. Called before the toolkit starts; does nothing where there are no such folders.
void Prepare();

}  // namespace runtimedir
