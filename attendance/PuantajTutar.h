#pragma once
#include "core/Tutar.h"

namespace Puantaj {
using ::Tutar;
} // namespace Puantaj
