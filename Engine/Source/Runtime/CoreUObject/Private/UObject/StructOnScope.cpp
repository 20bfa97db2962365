/*
 * Holds one struct instance for the lifetime of the scope object: the constructor allocates and
 * initializes it, the destructor destroys and frees it.
 */
#include "UObject/StructOnScope.h"

#include <algorithm>
#include <new>

namespace
{
	std::align_val_t AlignmentOf(const UScriptStruct& Struct)
	{
		// At least 1, because an alignment of 0 is not valid for operator new.
		return std::align_val_t(static_cast<size_t>(std::max(1, Struct.GetMinAlignment())));
	}
}

FStructOnScope::FStructOnScope(const UStruct* InScriptStruct) : ScriptStruct(InScriptStruct)
{
	const UScriptStruct* Struct = Cast<const UScriptStruct>(ScriptStruct);
	if (!Struct)
	{
		return;
	}
	SampleStructMemory = static_cast<uint8*>(
		::operator new(static_cast<size_t>(std::max(1, Struct->GetStructureSize())), AlignmentOf(*Struct)));
	Struct->InitializeStruct(SampleStructMemory);
}

FStructOnScope::~FStructOnScope()
{
	const UScriptStruct* Struct = Cast<const UScriptStruct>(ScriptStruct);
	if (Struct && SampleStructMemory)
	{
		Struct->DestroyStruct(SampleStructMemory);
		::operator delete(SampleStructMemory, AlignmentOf(*Struct));
	}
}
