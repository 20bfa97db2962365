/*
 * Searches and edits the name/value lists of a specifier set by a linear scan in which the first
 * match wins, so entries keep the order in which they were added.
 */
#include "ReflectedTypes.h"

#include <strings.h>

namespace HeaderTool
{
	namespace
	{
		// Specifiers and metadata keys are case-insensitive, as names are in the engine.
		bool SameName(const std::string& A, const std::string& B)
		{
			return strcasecmp(A.c_str(), B.c_str()) == 0;
		}
	}

	bool FSpecifiers::Has(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Values)
		{
			if (SameName(Key, Name))
			{
				return true;
			}
		}
		return false;
	}

	// A bare specifier and an absent one both give an empty string; Has tells them apart.
	std::string FSpecifiers::Get(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Values)
		{
			if (SameName(Key, Name))
			{
				return Value;
			}
		}
		return std::string();
	}

	bool FSpecifiers::HasMeta(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Meta)
		{
			if (SameName(Key, Name))
			{
				return true;
			}
		}
		return false;
	}

	// An overwritten entry keeps its place and the spelling of its key.
	void FSpecifiers::SetMeta(const std::string& Name, const std::string& Value)
	{
		for (auto& [Key, Existing] : Meta)
		{
			if (SameName(Key, Name))
			{
				Existing = Value;
				return;
			}
		}
		Meta.emplace_back(Name, Value);
	}
}
