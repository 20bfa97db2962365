#pragma once

#include "Policies/JsonPrintPolicy.h"

/** No white space at all. */
template <class CharType = TCHAR>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
};
