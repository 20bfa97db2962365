// The Windows cryptography header; of it, only the data protection calls exist here.
#pragma once

#include "dpapi.h"
