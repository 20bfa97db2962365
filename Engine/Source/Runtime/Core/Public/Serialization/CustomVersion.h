/*
 * Ties GUID keys to version numbers, so that separate features can version the data they save
 * independently. A static FCustomVersionRegistration puts its key into the build-wide set that
 * FCurrentCustomVersions answers from, while an FArchive carries an FCustomVersionContainer for
 * its own data.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/Guid.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

class FArchive;

struct FCustomVersion
{
	FGuid Key;
	int32 Version = 0;
	FName FriendlyName;

	FCustomVersion() = default;
	FCustomVersion(const FGuid& InKey, int32 InVersion, FName InFriendlyName)
		: Key(InKey), Version(InVersion), FriendlyName(InFriendlyName)
	{
	}
	FName GetFriendlyName() const { return FriendlyName; }
};

using FCustomVersionArray = TArray<FCustomVersion>;

// The custom versions a piece of data was saved with.
class CORE_API FCustomVersionContainer
{
public:
	const FCustomVersionArray& GetAllVersions() const { return Versions; }
	const FCustomVersion* GetVersion(const FGuid& Key) const;
	void SetVersion(const FGuid& Key, int32 Version, FName FriendlyName);
	void Empty() { Versions.Empty(); }

private:
	FCustomVersionArray Versions;
};

using CustomVersionValidatorFunc = bool (*)(const FCustomVersion& Version, const FCustomVersionArray& AllVersions,
	const TCHAR* DebugContext);

// The versions that this build writes, one per registered key.
class CORE_API FCurrentCustomVersions
{
public:
	// Returned by value, so what the caller holds does not change with later registrations.
	static FCustomVersionContainer GetAll();
	static TOptional<FCustomVersion> Get(const FGuid& Key);

private:
	// Register and Unregister are private, which leaves the lifetime of a registration object as
	// the way into and out of the set.
	friend class FCustomVersionRegistration;
	static void Register(const FGuid& Key, int32 Version, const TCHAR* FriendlyName,
		CustomVersionValidatorFunc ValidatorFunc);
	static void Unregister(const FGuid& Key);
};

// A static object that registers a custom version for as long as it lives.
class CORE_API FCustomVersionRegistration
{
public:
	FCustomVersionRegistration(FGuid InKey, int32 Version, const TCHAR* FriendlyName,
		CustomVersionValidatorFunc ValidatorFunc = nullptr);
	~FCustomVersionRegistration();

	// A copy would hold the same key, and its end would unregister that key while the first object
	// still lives.
	FCustomVersionRegistration(const FCustomVersionRegistration&) = delete;
	FCustomVersionRegistration& operator=(const FCustomVersionRegistration&) = delete;

private:
	FGuid Key;
};

CORE_API FArchive& operator<<(FArchive& Ar, FGuid& Guid);
