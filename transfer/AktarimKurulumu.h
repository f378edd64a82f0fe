#pragma once
#include "transfer/AktarimIsi.h"

#include <memory>

namespace rl {

// The log transfer of the main window: the download job with the completion wired in
// (batches, clearing, reason codes, export) and the field widths of the configured layout.
std::unique_ptr<AktarimIsi> HareketAktarimiOlustur();

} // namespace rl
