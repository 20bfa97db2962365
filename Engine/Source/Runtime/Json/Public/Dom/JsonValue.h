/*
 * Declares the JSON value base class and one subclass per kind. Callers work through the base: the
 * virtual TryGet functions fail by default, and a subclass overrides those its kind can answer.
 * The As accessors and the other number overloads are not virtual and end up in these overrides.
 * Arrays and objects hold their children by shared pointer, so copying a container's pointers
 * shares the nodes below it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonTypes.h"

/* A forward declaration is enough because objects are held by shared pointer, and JsonObject.h
   itself includes this header. */
class FJsonObject;

/**
 * A JSON value. The As... accessors log an error when the value is of another kind and return a default; the TryGet...
 * accessors report whether the value converts: numbers and booleans read as text, numeric text reads as a number, and
 * integers are taken from numbers truncated toward zero when they fit the target type.
 */
class JSON_API FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	double AsNumber() const;
	FString AsString() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	const TSharedPtr<FJsonObject>& AsObject() const;

	/* This is the one virtual number overload; the float and integer ones call it and then narrow
	   the result. A failing default leaves its output untouched, which the As accessors depend on
	   for their return values. */
	virtual bool TryGetNumber(double& OutNumber) const { return false; }
	bool TryGetNumber(float& OutNumber) const;
	bool TryGetNumber(int8& OutNumber) const;
	bool TryGetNumber(int16& OutNumber) const;
	bool TryGetNumber(int32& OutNumber) const;
	bool TryGetNumber(int64& OutNumber) const;
	bool TryGetNumber(uint8& OutNumber) const;
	bool TryGetNumber(uint16& OutNumber) const;
	bool TryGetNumber(uint32& OutNumber) const;
	bool TryGetNumber(uint64& OutNumber) const;
	virtual bool TryGetString(FString& OutString) const { return false; }
	virtual bool TryGetBool(bool& OutBool) const { return false; }
	/* The array and object getters hand out a pointer to the value's own member, not a copy, so it
	   must not be used after the value is destroyed. */
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const { return false; }
	virtual bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray) { return false; }
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const { return false; }
	virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) { return false; }

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	/** Deep comparison; object members compare by name (without case), in any order. */
	static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);

	/* Each subclass constructor sets this to its own kind. CompareEqual and the typed lookups
	   trust it without checking the class, so changing it later would break them. */
	EJson Type = EJson::None;

protected:
	FJsonValue() = default;

	/* Supplies the kind's name for the log entry that ErrorMessage writes; being pure, it also
	   keeps the base class abstract. */
	virtual FString GetType() const = 0;
	void ErrorMessage(const FString& InType) const;
};

inline bool operator==(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	return FJsonValue::CompareEqual(Lhs, Rhs);
}

/* The using declaration matters here and in the number and boolean classes: overriding the double
   overload hides the inherited ones, so without it a call with an int32 on this type would not
   compile. */
class JSON_API FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InString);

	using FJsonValue::TryGetNumber;
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	virtual FString GetType() const override { return TEXT("String"); }

	FString Value;
};

class JSON_API FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InNumber);

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetBool(bool& OutBool) const override;
	virtual bool TryGetString(FString& OutString) const override;

protected:
	virtual FString GetType() const override { return TEXT("Number"); }

	double Value;
};

class JSON_API FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool bInBool);

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetBool(bool& OutBool) const override;
	virtual bool TryGetString(FString& OutString) const override;

protected:
	virtual FString GetType() const override { return TEXT("Boolean"); }

	bool bValue;
};

class JSON_API FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray);
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InArray);
	/* Releases the elements through the thread's work list. */
	virtual ~FJsonValueArray() override;

	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;
	virtual bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray) override;

protected:
	virtual FString GetType() const override { return TEXT("Array"); }

	TArray<TSharedPtr<FJsonValue>> Value;
};

class JSON_API FJsonValueObject : public FJsonValue
{
public:
	/* The pointer may be null; AsObject then returns that null pointer without logging an error. */
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InObject);

	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) override;

protected:
	virtual FString GetType() const override { return TEXT("Object"); }

	TSharedPtr<FJsonObject> Value;
};

/* Overrides no conversion, so all TryGet calls on it fail. */
class JSON_API FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull();

protected:
	virtual FString GetType() const override { return TEXT("Null"); }
};
