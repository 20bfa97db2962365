/*
 * Holds ini data as named sections of ordered key/value pairs and converts it to and from text.
 * Read loads a file and hands it to ProcessInputFileContents, which merges the lines into whatever
 * sections are already present, so several texts can be layered by repeated calls. A key may occur
 * several times in a section, which is how arrays are stored. Single-value getters go through
 * GetString, while the setters end in SetArray, which marks the file Dirty only when the stored
 * values really change.
 */
#include "Misc/ConfigCacheIni.h"
#include "ConfigIniText.h"
#include "Containers/Set.h"
#include "Misc/FileHelper.h"

namespace UE::ConfigIni
{
	void AppendEntry(FString& Text, const FString& Key, const FString& Value)
	{
		// Quotes are used where reading would otherwise change the value: a leading quote looks
		// like quoting, outer whitespace is trimmed, and a line break would split the entry. A
		// backslash alone needs none, because ParseValue returns unquoted text untouched, so
		// C:\new is written as it stands.
		const bool bNeedsQuotes = Value.StartsWith(TEXT("\""), ESearchCase::CaseSensitive)
			|| Value.TrimStartAndEnd().Len() != Value.Len() || Value.Contains(TEXT("\n"), ESearchCase::CaseSensitive)
			|| Value.Contains(TEXT("\r"), ESearchCase::CaseSensitive);
		Text += Key;
		Text += TEXT("=");
		if (!bNeedsQuotes)
		{
			Text += Value;
		}
		else
		{
			Text += TEXT("\"");
			for (const TCHAR Char : Value)
			{
				switch (Char)
				{
				// Without this case, a quoted value holding a backslash followed by the letter n
				// would read back as a line feed.
				case '\\':
					Text += TEXT("\\\\");
					break;
				case '"':
					Text += TEXT("\\\"");
					break;
				case '\n':
					Text += TEXT("\\n");
					break;
				case '\r':
					Text += TEXT("\\r");
					break;
				case '\t':
					Text += TEXT("\\t");
					break;
				default:
					Text.AppendChar(Char);
					break;
				}
			}
			Text += TEXT("\"");
		}
		Text += LINE_TERMINATOR;
	}

	void AppendSectionHeader(FString& Text, const FString& Section)
	{
		if (!Text.IsEmpty())
		{
			Text += LINE_TERMINATOR;
		}
		Text += FString::Printf(TEXT("[%s]"), *Section);
		Text += LINE_TERMINATOR;
	}

	FString ParseValue(const FString& RawValue)
	{
		// A lone quote passes both quote tests, so the length test is what keeps Mid from getting
		// a count of -1.
		if (RawValue.Len() < 2 || !RawValue.StartsWith(TEXT("\""), ESearchCase::CaseSensitive)
			|| !RawValue.EndsWith(TEXT("\""), ESearchCase::CaseSensitive))
		{
			return RawValue;
		}
		FString Value;
		const FString Inner = RawValue.Mid(1, RawValue.Len() - 2);
		for (int32 i = 0; i < Inner.Len(); ++i)
		{
			// Past the end this is 0, so a final backslash matches no escape and is kept as text.
			const TCHAR Next = i + 1 < Inner.Len() ? Inner[i + 1] : TCHAR(0);
			const TCHAR Escaped = Next == 'n'   ? '\n'
				: Next == 'r'                   ? '\r'
				: Next == 't'                   ? '\t'
				: (Next == '\\' || Next == '"') ? Next
												: TCHAR(0);
			// An unknown escape such as \q keeps its backslash. Skipping the second character
			// matters for \\n: the first two characters become one backslash and the n stays a
			// plain letter.
			if (Inner[i] == '\\' && Escaped != 0)
			{
				Value.AppendChar(Escaped);
				++i;
				continue;
			}
			Value.AppendChar(Inner[i]);
		}
		return Value;
	}
}

// Scans in order, so the earliest value of a repeated key wins. The pointer leads into Pairs, so
// adding or removing entries can leave it dangling; null means the key is absent.
const FConfigValue* FConfigSection::Find(FName Key) const
{
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

// Appends the matches in stored order and does not clear OutValues first.
void FConfigSection::MultiFind(FName Key, TArray<FConfigValue>& OutValues, bool bMaintainOrder) const
{
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			OutValues.Add(Pair.Value);
		}
	}
}

void FConfigSection::Add(FName Key, const FConfigValue& Value)
{
	Pairs.Emplace(Key, Value);
}

// Key and value must both match to count as a duplicate, so the same key with another value is
// still added.
void FConfigSection::AddUnique(FName Key, const FConfigValue& Value)
{
	if (Pairs.IndexOfByPredicate([&](const FPair& Pair) { return Pair.Key == Key && Pair.Value == Value; })
		== INDEX_NONE)
	{
		Add(Key, Value);
	}
}

int32 FConfigSection::Remove(FName Key)
{
	return Pairs.RemoveAll([Key](const FPair& Pair) { return Pair.Key == Key; });
}

// Drops the pairs that match in both key and value, leaves the key's other values in place, and
// returns how many went.
int32 FConfigSection::Remove(FName Key, const FConfigValue& Value)
{
	return Pairs.RemoveAll([Key, &Value](const FPair& Pair) { return Pair.Key == Key && Pair.Value == Value; });
}

// Order counts: the same pairs in another sequence compare unequal. The count test also keeps the
// index valid for Other.Pairs.
bool FConfigSection::operator==(const FConfigSection& Other) const
{
	if (Num() != Other.Num())
	{
		return false;
	}
	for (int32 i = 0; i < Num(); ++i)
	{
		if (Pairs[i].Key != Other.Pairs[i].Key || Pairs[i].Value != Other.Pairs[i].Value)
		{
			return false;
		}
	}
	return true;
}

// Nothing is emptied first, so the file is merged over the present content; if loading fails, the
// object stays as it was.
bool FConfigFile::Read(const FString& Filename)
{
	FString Contents;
	if (!FFileHelper::LoadFileToString(Contents, *Filename))
	{
		return false;
	}
	ProcessInputFileContents(Contents);
	return true;
}

// Applies the lines in order. With A=1 stored from before, the text A=2, A=3 leaves the values 2
// and 3. Prefixed lines edit the stored list instead: + adds a value unless present, . adds it
// even if present, - removes that value, and ! removes the key with all its values.
void FConfigFile::ProcessInputFileContents(const FString& Contents)
{
	TArray<FString> Lines;
	Contents.ParseIntoArrayLines(Lines);
	FString SectionName;
	// Plain keys this text has already set, as "Section]Key": the first sets the key anew, later ones add values.
	TSet<FString> KeysSetHere;
	for (const FString& RawLine : Lines)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line.StartsWith(TEXT(";"), ESearchCase::CaseSensitive))
		{
			continue;
		}
		if (Line.StartsWith(TEXT("["), ESearchCase::CaseSensitive)
			&& Line.EndsWith(TEXT("]"), ESearchCase::CaseSensitive))
		{
			SectionName = Line.Mid(1, Line.Len() - 2);
			// Created even if no entry follows, which also guarantees that the FindSection call
			// further down finds the section.
			FindOrAddSection(SectionName);
			continue;
		}
		int32 Equals = INDEX_NONE;
		// Entries before the first header belong to no section and are dropped. Only the first
		// equals sign splits the line, so +Paths=A=B gives the key Paths and the value A=B. A !
		// line needs an equals sign too, or it is skipped here.
		if (SectionName.IsEmpty() || !Line.FindChar('=', Equals))
		{
			continue;
		}
		FString Key = Line.Left(Equals).TrimEnd();
		const FConfigValue Value(UE::ConfigIni::ParseValue(Line.Mid(Equals + 1).TrimStart()));
		const TCHAR Prefix = Key.IsEmpty() ? TCHAR(0) : Key[0];
		const bool bPrefixed = Prefix == '+' || Prefix == '.' || Prefix == '-' || Prefix == '!';
		if (bPrefixed)
		{
			Key.RightChopInline(1);
		}
		if (Key.IsEmpty())
		{
			continue;
		}
		FConfigSection& Section = *FindSection(SectionName);
		const FName KeyName(*Key);
		switch (bPrefixed ? Prefix : TCHAR(0))
		{
		case '+':
			Section.AddUnique(KeyName, Value);
			break;
		case '.':
			Section.Add(KeyName, Value);
			break;
		case '-':
			Section.Remove(KeyName, Value);
			break;
		case '!':
			Section.Remove(KeyName);
			break;
		default:
			// Prefixed lines do not enter the set, so the first plain line also clears values that
			// earlier + or . lines of the same text added.
			if (!KeysSetHere.Contains(SectionName + TEXT("]") + Key))
			{
				KeysSetHere.Add(SectionName + TEXT("]") + Key);
				Section.Remove(KeyName);
			}
			Section.Add(KeyName, Value);
			break;
		}
	}
}

// A key with several values comes out as repeated plain lines, which the parser gathers into one
// list in the same order.
FString FConfigFile::ToText() const
{
	FString Text;
	for (const auto& SectionPair : Sections)
	{
		UE::ConfigIni::AppendSectionHeader(Text, SectionPair.Key);
		for (const FConfigSection::FPair& Entry : SectionPair.Value)
		{
			UE::ConfigIni::AppendEntry(Text, Entry.Key.ToString(), Entry.Value.GetValue());
		}
	}
	return Text;
}

bool FConfigFile::Write(const FString& Filename) const
{
	return FFileHelper::SaveStringToFile(ToText(), *Filename);
}

const FConfigSection* FConfigFile::FindSection(const FString& SectionName) const
{
	return Sections.Find(SectionName);
}

FConfigSection* FConfigFile::FindSection(const FString& SectionName)
{
	return Sections.Find(SectionName);
}

FConfigSection& FConfigFile::FindOrAddSection(const FString& SectionName)
{
	return Sections.FindOrAdd(SectionName);
}

bool FConfigFile::RemoveSection(const FString& SectionName)
{
	return Sections.Remove(SectionName) > 0;
}

void FConfigFile::GetSectionNames(TArray<FString>& OutSectionNames) const
{
	Sections.GetKeys(OutSectionNames);
}

void FConfigFile::Empty()
{
	Sections.Empty();
}

// Value is left untouched when the section or key is missing, so a caller can preset a default.
bool FConfigFile::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const
{
	const FConfigSection* Found = FindSection(Section);
	const FConfigValue* Entry = Found ? Found->Find(Key) : nullptr;
	if (!Entry)
	{
		return false;
	}
	Value = Entry->GetValue();
	return true;
}

namespace
{
	// Shared body of the numeric and boolean getters: fetches the text, then converts it with
	// Parse. True means that the key exists, not that its text was a proper number.
	template <typename ValueType, typename ParseType>
	bool GetParsed(const FConfigFile& File, const TCHAR* Section, const TCHAR* Key, ValueType& Value, ParseType Parse)
	{
		FString Text;
		if (!File.GetString(Section, Key, Text))
		{
			return false;
		}
		Value = Parse(*Text);
		return true;
	}
}

bool FConfigFile::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const
{
	return GetParsed(*this, Section, Key, Value, FCString::Atoi);
}

bool FConfigFile::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value) const
{
	return GetParsed(*this, Section, Key, Value, FCString::Atoi64);
}

bool FConfigFile::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const
{
	return GetParsed(*this, Section, Key, Value, FCString::Atof);
}

bool FConfigFile::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value) const
{
	return GetParsed(*this, Section, Key, Value, FCString::Atod);
}

bool FConfigFile::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const
{
	return GetParsed(*this, Section, Key, Value, FCString::ToBool);
}

// The reset comes before the lookup, so a missing key gives an empty array and 0 rather than the
// caller's old content.
int32 FConfigFile::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const
{
	Value.Reset();
	if (const FConfigSection* Found = FindSection(Section))
	{
		TArray<FConfigValue> Values;
		Found->MultiFind(Key, Values);
		for (const FConfigValue& Entry : Values)
		{
			Value.Add(Entry.GetValue());
		}
	}
	return Value.Num();
}

// Replaces the key's whole list, so several earlier values collapse into this one.
void FConfigFile::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value)
{
	SetArray(Section, Key, {FString(Value)});
}

void FConfigFile::SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value)
{
	SetString(Section, Key, *FString::Printf(TEXT("%lld"), Value));
}

void FConfigFile::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value)
{
	TArray<FConfigValue> Current;
	if (const FConfigSection* Found = FindSection(Section))
	{
		Found->MultiFind(Key, Current);
	}
	TArray<FConfigValue> Wanted;
	for (const FString& Entry : Value)
	{
		Wanted.Emplace(Entry);
	}
	// Returning before FindOrAddSection means that setting an empty list on a missing key creates
	// no section and leaves Dirty alone.
	if (Current == Wanted)
	{
		return;
	}
	FConfigSection& Target = FindOrAddSection(Section);
	// The new values are added at the end of the section, so a changed key moves behind its
	// neighbours.
	Target.Remove(Key);
	for (const FConfigValue& Entry : Wanted)
	{
		Target.Add(Key, Entry);
	}
	Dirty = true;
}

// The section stays even when its last key goes, and Dirty is set only if something was removed.
bool FConfigFile::RemoveKey(const TCHAR* Section, const TCHAR* Key)
{
	FConfigSection* Found = FindSection(Section);
	if (!Found || Found->Remove(Key) == 0)
	{
		return false;
	}
	Dirty = true;
	return true;
}

// Section order does not matter, unlike entry order within a section. With equal counts, finding
// each section in Other rules out extra ones there.
bool FConfigFile::operator==(const FConfigFile& Other) const
{
	if (Num() != Other.Num())
	{
		return false;
	}
	for (const auto& SectionPair : Sections)
	{
		const FConfigSection* OtherSection = Other.FindSection(SectionPair.Key);
		if (!OtherSection || *OtherSection != SectionPair.Value)
		{
			return false;
		}
	}
	return true;
}
