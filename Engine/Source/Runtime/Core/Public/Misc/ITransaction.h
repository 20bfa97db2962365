// The undo record that editor changes are written into while a transaction is open.
#pragma once

#include "CoreTypes.h"

class UObject;

/** One open transaction: objects about to change save their state into it once, so that undo can restore it. */
class ITransaction
{
public:
	virtual ~ITransaction() = default;

	// Records Object's state before its first change in this transaction; false when nothing was recorded.
	virtual bool SaveObject(UObject* Object) = 0;
	// Whether Object's state is already held by this transaction.
	virtual bool ContainsObject(const UObject* Object) const = 0;
};
