#pragma once

// Qt keeps a program's runtime files under $XDG_RUNTIME_DIR, which a desktop session sets.
// Started without one (a service, su, a remote shell, Xvfb), Qt warns in English at every start
// and falls back to a private folder in the temporary folder. Each program calls this first,
// before its QApplication is made: it names such a private folder itself (created readable by
// its owner only), so that the start is silent. A folder there that is not the user's own is not
// used (Qt then warns as before).
namespace RuntimeFolder {

void prepare();

} // namespace RuntimeFolder
