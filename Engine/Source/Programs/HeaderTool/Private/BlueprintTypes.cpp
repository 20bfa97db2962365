/*
 * Records how each USTRUCT is exposed to Blueprints and rejects Blueprint-visible properties that
 * use an unexposed one. FStructRegistry::Add gathers structs from parsed headers, and
 * ValidateBlueprintProperties then looks up every name within a property's type. Add the headers
 * of all relevant modules first: an unknown name passes, so a struct missing from the registry
 * goes unreported.
 */
#include "BlueprintTypes.h"

#include "HeaderToolError.h"

#include <cctype>
#include <vector>

namespace HeaderTool
{
	namespace
	{
		bool IsIdentifierChar(char C)
		{
			// The cast matters because std::isalnum is undefined for negative char values other
			// than EOF.
			return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
		}

		// The struct names a property type holds, containers' element types included: TArray<FX>, TMap<FName, FY>.
		std::vector<std::string> NamesIn(const std::string& Type)
		{
			// TArray<FX> gives "TArray" and "FX"; container names and words such as const need no
			// filtering, since a name absent from the registry passes the check.
			std::vector<std::string> Names;
			for (size_t Pos = 0; Pos < Type.size();)
			{
				if (!IsIdentifierChar(Type[Pos]))
				{
					++Pos;
					continue;
				}
				const size_t Start = Pos;
				while (Pos < Type.size() && IsIdentifierChar(Type[Pos]))
				{
					++Pos;
				}
				Names.push_back(Type.substr(Start, Pos - Start));
			}
			return Names;
		}
	}

	void FStructRegistry::Add(const FParsedHeader& Header)
	{
		for (const FTypeDecl& Type : Header.Types)
		{
			if (Type.Kind != ETypeKind::Struct)
			{
				continue;
			}
			FStructInfo& Info = Structs[Type.Name];
			Info.Super = Type.Super;
			// NotBlueprintType is tested first and so wins over the other specifiers. With none of
			// them, Exposure keeps its value, which is 0 for a new entry, and the bases decide.
			if (Type.Specifiers.Has("NotBlueprintType"))
			{
				Info.Exposure = -1;
			}
			else if (Type.Specifiers.Has("BlueprintType") || Type.Specifiers.Has("BlueprintInternalUseOnly")
				|| Type.Specifiers.HasMeta("BlueprintType"))
			{
				Info.Exposure = 1;
			}
		}
	}

	bool FStructRegistry::IsBlueprintType(const std::string& StructName) const
	{
		auto Found = Structs.find(StructName);
		if (Found == Structs.end())
		{
			return true;
		}
		// A chain of bases is short; the bound only guards against a header that names a struct its own base.
		for (int Depth = 0; Depth < 64 && Found != Structs.end(); ++Depth)
		{
			if (Found->second.Exposure != 0)
			{
				return Found->second.Exposure > 0;
			}
			// The nearest struct with an explicit setting decides. A base the registry does not
			// know ends the walk with false, unlike an unknown StructName, which gives true above.
			Found = Structs.find(Found->second.Super);
		}
		return false;
	}

	void ValidateBlueprintProperties(const FParsedHeader& Header, const FStructRegistry& Structs)
	{
		for (const FTypeDecl& Type : Header.Types)
		{
			for (const FPropertyDecl& Property : Type.Properties)
			{
				const char* Access = Property.Specifiers.Has("BlueprintReadWrite") ? "BlueprintReadWrite"
					: Property.Specifiers.Has("BlueprintReadOnly")                 ? "BlueprintReadOnly"
																				   : nullptr;
				if (Access == nullptr)
				{
					continue;
				}
				for (const std::string& Name : NamesIn(Property.Type))
				{
					if (!Structs.IsBlueprintType(Name))
					{
						throw FParseError(Property.Line,
							"the " + std::string(Access) + " property " + Property.Name + " of " + Type.Name
								+ " has the type " + Name + ", which is no BlueprintType struct");
					}
				}
			}
		}
	}
}
