// How the C library's heap treats memory freed by the program.
#pragma once

namespace heap {

// Keeps freed blocks of up to a few tens of megabytes for reuse instead of handing them back to the
// system at once. The finite element check allocates and frees work arrays of a few megabytes at
// every step, inside the sparse factorisations and GMRES; handed back each time, they came back as
// fresh zeroed pages at the next step, which cost about a sixth of the check's time. Called once, at
// the start of a program; does nothing where the C library has no such setting.
void KeepFreedMemory();

}  // namespace heap
