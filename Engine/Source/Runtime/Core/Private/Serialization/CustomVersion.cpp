/*
 * Tracks version numbers by GUID, in one process-wide registry and in a container held by each
 * archive. FCustomVersionRegistration enters a version for its own lifetime, UsingCustomVersion
 * copies it into an archive being saved, and CustomVer reads it back. The registry is used under
 * its mutex, while the container has no lock of its own.
 */
#include "Serialization/CustomVersion.h"

#include "Serialization/Archive.h"

#include <mutex>

void FArchive::UsingCustomVersion(const FGuid& Key)
{
	// The version noted first stays, even if the registry changes during the save.
	if (!IsSaving() || CustomVersions.GetVersion(Key))
	{
		return;
	}
	const TOptional<FCustomVersion> Current = FCurrentCustomVersions::Get(Key);
	if (Current.IsSet())
	{
		CustomVersions.SetVersion(Key, Current.GetValue().Version, Current.GetValue().FriendlyName);
	}
}

int32 FArchive::CustomVer(const FGuid& Key) const
{
	const FCustomVersion* Version = CustomVersions.GetVersion(Key);
	if (Version)
	{
		return Version->Version;
	}
	// A saving archive falls back on the registry, so the answer does not depend on
	// UsingCustomVersion having been called. When not saving, -1 means that the archive has no
	// such version.
	if (IsSaving())
	{
		const TOptional<FCustomVersion> Current = FCurrentCustomVersions::Get(Key);
		return Current.IsSet() ? Current.GetValue().Version : -1;
	}
	return -1;
}

void FArchive::SetCustomVersion(const FGuid& Key, int32 Version, FName FriendlyName)
{
	CustomVersions.SetVersion(Key, Version, FriendlyName);
}

// The pointer leads into the array, so adding a version may invalidate it.
const FCustomVersion* FCustomVersionContainer::GetVersion(const FGuid& Key) const
{
	for (const FCustomVersion& Version : Versions)
	{
		if (Version.Key == Key)
		{
			return &Version;
		}
	}
	return nullptr;
}

// Keeps one entry per key: a known key is overwritten in place.
void FCustomVersionContainer::SetVersion(const FGuid& Key, int32 Version, FName FriendlyName)
{
	for (FCustomVersion& Existing : Versions)
	{
		if (Existing.Key == Key)
		{
			Existing.Version = Version;
			Existing.FriendlyName = FriendlyName;
			return;
		}
	}
	Versions.Add(FCustomVersion(Key, Version, FriendlyName));
}

namespace
{
	// A static inside a function is built on first use, so registrations from static constructors
	// work in any order.
	std::mutex& GetRegistryMutex()
	{
		static std::mutex Mutex;
		return Mutex;
	}

	FCustomVersionContainer& GetRegistered()
	{
		static FCustomVersionContainer Container;
		return Container;
	}
}

FCustomVersionContainer FCurrentCustomVersions::GetAll()
{
	std::lock_guard Lock(GetRegistryMutex());
	return GetRegistered();
}

TOptional<FCustomVersion> FCurrentCustomVersions::Get(const FGuid& Key)
{
	std::lock_guard Lock(GetRegistryMutex());
	const FCustomVersion* Version = GetRegistered().GetVersion(Key);
	// Copied while the lock is held, because a pointer into the registry could go stale once it is
	// released.
	return Version ? TOptional<FCustomVersion>(*Version) : TOptional<FCustomVersion>();
}

void FCurrentCustomVersions::Register(const FGuid& Key, int32 Version, const TCHAR* FriendlyName,
	CustomVersionValidatorFunc ValidatorFunc)
{
	std::lock_guard Lock(GetRegistryMutex());
	GetRegistered().SetVersion(Key, Version, FName(FriendlyName));
}

void FCurrentCustomVersions::Unregister(const FGuid& Key)
{
	std::lock_guard Lock(GetRegistryMutex());
	FCustomVersionContainer Remaining;
	// Builds a container without the key and puts it in the registry's place. An unknown key
	// changes nothing.
	for (const FCustomVersion& Version : GetRegistered().GetAllVersions())
	{
		if (Version.Key != Key)
		{
			Remaining.SetVersion(Version.Key, Version.Version, Version.FriendlyName);
		}
	}
	GetRegistered() = Remaining;
}

FCustomVersionRegistration::FCustomVersionRegistration(FGuid InKey, int32 Version, const TCHAR* FriendlyName,
	CustomVersionValidatorFunc ValidatorFunc)
	: Key(InKey)
{
	FCurrentCustomVersions::Register(InKey, Version, FriendlyName, ValidatorFunc);
}

FCustomVersionRegistration::~FCustomVersionRegistration()
{
	FCurrentCustomVersions::Unregister(Key);
}

FArchive& operator<<(FArchive& Ar, FGuid& Guid)
{
	return Ar << Guid.A << Guid.B << Guid.C << Guid.D;
}
