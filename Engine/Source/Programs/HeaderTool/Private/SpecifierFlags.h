#pragma once

#include "ReflectedTypes.h"

#include <string>

namespace HeaderTool
{
	// Each returns a C++ expression of the engine's flag enums, e.g. "CPF_Edit | CPF_BlueprintVisible".
	// Specifiers that are metadata in the engine (Category, BlueprintType, ...) are moved into Meta.
	std::string PropertyFlags(FPropertyDecl& Property);
	std::string ClassFlags(FTypeDecl& Type);
	std::string FunctionFlags(FFunctionDecl& Function);
	std::string StructFlags(FTypeDecl& Type);
	std::string EnumFlags(FEnumDecl& Enum);
	std::string ParamFlags(const FParamDecl& Param);
}
