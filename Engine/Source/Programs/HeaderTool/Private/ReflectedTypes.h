#pragma once

#include <string>
#include <utility>
#include <vector>

namespace HeaderTool
{
	// The contents of UCLASS(...), UPROPERTY(...) and the like: bare or valued specifiers, and meta=(...) entries.
	struct FSpecifiers
	{
		std::vector<std::pair<std::string, std::string>> Values;
		std::vector<std::pair<std::string, std::string>> Meta;

		bool Has(const std::string& Name) const;
		// The value of a specifier, or an empty string.
		std::string Get(const std::string& Name) const;
		bool HasMeta(const std::string& Name) const;
		void SetMeta(const std::string& Name, const std::string& Value);
	};

	struct FPropertyDecl
	{
		std::string Name;
		std::string Type;
		bool bBitfield = false;
		bool bEditorOnly = false;
		FSpecifiers Specifiers;
		int Line = 0;
	};

	struct FParamDecl
	{
		std::string Type;
		std::string Name;
		std::string Default;
		bool bConst = false;
		bool bReference = false;
		// UPARAM(ref) or a non-const reference.
		bool bOut = false;
	};

	struct FFunctionDecl
	{
		std::string Name;
		std::string ReturnType;
		std::vector<FParamDecl> Params;
		bool bStatic = false;
		bool bConst = false;
		// The class declares Name_Implementation itself.
		bool bDeclaresImplementation = false;
		FSpecifiers Specifiers;
		int Line = 0;
	};

	enum class ETypeKind
	{
		Class,
		Struct,
		Interface,
		// The I-prefixed native half of a UINTERFACE.
		NativeInterface,
	};

	struct FTypeDecl
	{
		ETypeKind Kind = ETypeKind::Struct;
		std::string Name;
		std::string Super;
		// Further bases of a class; I-prefixed ones are interfaces.
		std::vector<std::string> OtherBases;
		std::string Api;
		FSpecifiers Specifiers;
		int Line = 0;
		int BodyLine = 0;
		// GENERATED_UCLASS_BODY / GENERATED_USTRUCT_BODY: public afterwards, and a declared ObjectInitializer constructor.
		bool bLegacyBody = false;
		std::vector<FPropertyDecl> Properties;
		std::vector<FFunctionDecl> Functions;
	};

	enum class EEnumForm
	{
		// enum class E : T
		Scoped,
		// namespace E { enum Type { ... }; }
		Namespaced,
		// enum E : T (unscoped)
		Regular,
	};

	struct FEnumEntry
	{
		std::string Name;
		FSpecifiers Specifiers;
	};

	struct FEnumDecl
	{
		std::string Name;
		EEnumForm Form = EEnumForm::Scoped;
		std::string UnderlyingType;
		std::vector<FEnumEntry> Entries;
		FSpecifiers Specifiers;
		int Line = 0;
	};

	struct FParsedHeader
	{
		std::vector<FTypeDecl> Types;
		std::vector<FEnumDecl> Enums;

		bool IsEmpty() const { return Types.empty() && Enums.empty(); }
	};
}
