#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

/** Look-ups that constructors make once, through function-local statics, for the defaults of their class. */
namespace ConstructorHelpers
{
	/** Loads an object by path ("/Plugin/Folder/Asset" or "/Plugin/Folder/Asset.Asset"); Object stays null when it is not found. */
	template <class T>
	class FObjectFinder
	{
	public:
		T* Object = nullptr;

		explicit FObjectFinder(const TCHAR* ObjectToFind) : Object(LoadObject<T>(nullptr, ObjectToFind)) {}

		bool Succeeded() const { return Object != nullptr; }
	};
}
