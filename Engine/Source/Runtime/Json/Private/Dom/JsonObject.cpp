/*
 * Reads and writes the members of a JSON object, kept as shared values in one map. The plain
 * getters use a JSON null in place of a missing member, so their result can be used without a
 * check. The Try methods start from TryGetField, which logs nothing, and report failure by
 * returning false. The typed setters wrap their argument in a value of the matching kind and store
 * it through SetField.
 */
#include "Dom/JsonObject.h"

#include "JsonGlobals.h"
#include "JsonRelease.h"

namespace
{
	// Shared by the TryGetNumberField overloads: the type of OutNumber selects the TryGetNumber
	// overload on the value, which decides whether the number converts.
	template <typename NumberType>
	bool TryGetNumberOf(const FJsonObject& Object, const FString& FieldName, NumberType& OutNumber)
	{
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(FieldName);
		return Field.IsValid() && Field->TryGetNumber(OutNumber);
	}
}

// Does not return a null pointer: a missing or mismatched member is logged and replaced by a new
// JSON null. EJson::None turns the type check off.
TSharedPtr<FJsonValue> FJsonObject::GetFieldOfType(const FString& FieldName, EJson JsonType) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	if (Field == nullptr || !Field->IsValid())
	{
		UE_LOG(LogJson, Error, TEXT("Field %s was not found."), *FieldName);
		return MakeShared<FJsonValueNull>();
	}
	if (JsonType != EJson::None && (*Field)->Type != JsonType)
	{
		UE_LOG(LogJson, Error, TEXT("Field %s is of the wrong type."), *FieldName);
		return MakeShared<FJsonValueNull>();
	}
	return *Field;
}

// A missing name and a member stored as a null pointer give the same empty result. A JSON null is
// a real value and comes back as a valid pointer.
TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field ? *Field : TSharedPtr<FJsonValue>();
}

FJsonObject::~FJsonObject()
{
	TArray<TSharedPtr<FJsonValue>> Members;
	Members.Reserve(Values.Num());
	for (TPair<FString, TSharedPtr<FJsonValue>>& Member : Values)
	{
		// Moving leaves empty pointers in the map, so destroying Values afterwards releases no
		// child values; that is left to the call below.
		Members.Add(MoveTemp(Member.Value));
	}
	UE::Json::Private::ReleaseWithoutRecursion(Members);
}

bool FJsonObject::HasField(const FString& FieldName) const
{
	return TryGetField(FieldName).IsValid();
}

// A member that already has this name is replaced.
void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
	Values.Remove(FieldName);
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
	// With EJson::None a member of another type is not refused here; its conversion is up to
	// AsNumber.
	return GetField<EJson::None>(FieldName)->AsNumber();
}

int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	// The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
	return static_cast<int32>(GetNumberField(FieldName));
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint64& OutNumber) const
{
	return TryGetNumberOf(*this, FieldName, OutNumber);
}

void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsString();
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetString(OutString);
}

// True means that the member is an array, not that each element was text. Elements that do not
// convert are skipped, so OutArray can end up shorter than the source. Texts are appended after
// what OutArray already holds.
bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArrayField(FieldName, Array))
	{
		return false;
	}
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString Text;
		if (Element.IsValid() && Element->TryGetString(Text))
		{
			OutArray.Add(Text);
		}
	}
	return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	SetField(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	SetField(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

// The reference leads into the stored value, which this object keeps alive, so it should not be
// held after the member is replaced or removed.
const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	// A missing member reads as null, whose AsArray() is a lasting empty value.
	return GetField<EJson::Array>(FieldName)->AsArray();
}

// OutArray is pointed at the array inside the member and not given a copy, so it depends on that
// value staying alive.
bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	SetField(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
	// A missing member reads as null, whose AsObject() is a lasting empty value.
	return GetField<EJson::Object>(FieldName)->AsObject();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetObject(OutObject);
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	// A null object is stored as a JSON null, so the member still exists and HasField returns true
	// for it.
	if (JsonObject.IsValid())
	{
		SetField(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	}
	else
	{
		SetField(FieldName, MakeShared<FJsonValueNull>());
	}
}
