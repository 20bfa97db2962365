#pragma once

#include "ReflectedTypes.h"

#include <map>
#include <string>

namespace HeaderTool
{
	// The USTRUCTs a module can name (its own and those of the modules it depends on) and whether Blueprints may use
	// them.
	class FStructRegistry
	{
	public:
		void Add(const FParsedHeader& Header);

		// False for a known struct that neither itself nor a base struct exposes to Blueprints; a type the registry
		// does not know (a core type, a class) is not its to judge.
		bool IsBlueprintType(const std::string& StructName) const;

	private:
		struct FStructInfo
		{
			std::string Super;
			// BlueprintType, BlueprintInternalUseOnly or the BlueprintType metadata: true; NotBlueprintType: false;
			// neither: as the base struct.
			int Exposure = 0;
		};

		std::map<std::string, FStructInfo> Structs;
	};

	// A BlueprintReadWrite or BlueprintReadOnly property must be of a type Blueprints can use (throws FParseError).
	void ValidateBlueprintProperties(const FParsedHeader& Header, const FStructRegistry& Structs);
}
