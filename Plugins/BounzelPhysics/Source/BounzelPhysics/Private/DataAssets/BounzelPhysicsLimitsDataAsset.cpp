/*
 * Holds collision limits in four arrays, one per shape, and keeps their Type, SourceType and Guid
 * consistent. Loading brings older records up to date in two steps, bone references first and the
 * current arrays second, then stamps the types and makes the Guids unique. An edit in the property
 * editor ends with the same stamping and Guid check before listeners are told. UpdateLimit takes a
 * limit changed elsewhere and writes it over the element with the same Guid, which works only
 * while Guids are unique.
 */
#include "BounzelPhysicsLimitsDataAsset.h"

#include "BounzelPhysicsLog.h"
#include "DataAssets/BounzelPhysicsDataAssetVersions.h"
#include "UObject/UnrealType.h"

#if WITH_EDITORONLY_DATA
namespace BounzelPhysics::LimitsDataAsset
{
	// Calls Func with each of the four limit arrays, in the order spheres, capsules, boxes, planes.
	template <typename TFunc>
	void ForEachLimitArray(UBounzelPhysicsLimitsDataAsset& Asset, TFunc&& Func)
	{
		Func(Asset.SphericalLimits);
		Func(Asset.CapsuleLimits);
		Func(Asset.BoxLimits);
		Func(Asset.PlanarLimits);
	}

	// The same walk over the arrays of the old layout. Func has to accept four different element
	// types, so callers pass a generic lambda.
	template <typename TFunc>
	void ForEachRecordArray(UBounzelPhysicsLimitsDataAsset& Asset, TFunc&& Func)
	{
		Func(Asset.SphericalLimitsData);
		Func(Asset.CapsuleLimitsData);
		Func(Asset.BoxLimitsData);
		Func(Asset.PlanarLimitsData);
	}

	// The CopyShape overloads hold what differs between the shapes, and the compiler picks one by
	// the types of limit and record. That lets ConvertRecords be a single template; a new shape
	// needs its own overload.
	void CopyShape(FSphericalLimit& Limit, const FSphericalLimitData& Record)
	{
		Limit.Radius = Record.Radius;
		Limit.LimitType = Record.LimitType;
	}

	void CopyShape(FCapsuleLimit& Limit, const FCapsuleLimitData& Record)
	{
		Limit.Radius = Record.Radius;
		Limit.Length = Record.Length;
	}

	void CopyShape(FBoxLimit& Limit, const FBoxLimitData& Record)
	{
		Limit.Extent = Record.Extent;
	}

	void CopyShape(FPlanarLimit& Limit, const FPlanarLimitData& Record)
	{
		Limit.Plane = Record.Plane;
	}

	template <typename TLimit, typename TRecord>
	void ConvertRecords(TArray<TLimit>& Limits, const TArray<TRecord>& Records)
	{
		// Drops what the array held, so converting twice does not double the limits, and no
		// records means no limits.
		Limits.Empty(Records.Num());
		for (const TRecord& Record : Records)
		{
			TLimit& Limit = Limits.AddDefaulted_GetRef();
			Limit.DrivingBone = FBoneReference(Record.DrivingBoneReference.BoneName);
			Limit.OffsetLocation = Record.OffsetLocation;
			Limit.OffsetRotation = Record.OffsetRotation;
			Limit.Location = Record.Location;
			Limit.Rotation = Record.Rotation;
			// Keeps the limit's identity across the conversion. PostLoad replaces a missing or
			// repeated Guid afterwards.
			Limit.Guid = Record.Guid;
			CopyShape(Limit, Record);
			// Source and enabled state are set here, not read from the record, so a converted
			// limit starts out enabled.
			Limit.SourceType = ECollisionSourceType::DataAsset;
			Limit.bEnable = true;
		}
	}

	// An added or set element is marked as coming from the asset. A duplicated one arrives with
	// the Guid of its source, so the element at Index gets a new one. Other kinds of change leave
	// the element alone.
	template <typename TLimit>
	void MarkEditedElement(TArray<TLimit>& Limits, int32 Index, EPropertyChangeType::Type ChangeType)
	{
		// The index is INDEX_NONE when a change belongs to no single element, such as emptying the
		// array.
		if (!Limits.IsValidIndex(Index))
		{
			return;
		}
		if (ChangeType == EPropertyChangeType::ArrayAdd || ChangeType == EPropertyChangeType::ValueSet)
		{
			Limits[Index].SourceType = ECollisionSourceType::DataAsset;
		}
		else if (ChangeType == EPropertyChangeType::Duplicate)
		{
			Limits[Index].Guid = FGuid::NewGuid();
		}
	}

	// The static_cast is unchecked, so Limit must really be a TLimit; UpdateLimit chooses the
	// array by Limit.Type for that reason. The whole element is overwritten, and an unknown Guid
	// changes nothing.
	template <typename TLimit>
	void CopyLimitByGuid(TArray<TLimit>& Limits, const FCollisionLimitBase& Limit)
	{
		TLimit* const Target =
			Limits.FindByPredicate([&Limit](const TLimit& Element) { return Element.Guid == Limit.Guid; });
		if (Target)
		{
			*Target = static_cast<const TLimit&>(Limit);
		}
	}
}
#endif

// Leaves bInvalidSkeletonIsError as the caller set it.
USkeleton* UBounzelPhysicsLimitsDataAsset::GetSkeleton(bool& bInvalidSkeletonIsError,
	const IPropertyHandle* PropertyHandle)
{
#if WITH_EDITORONLY_DATA
	return Skeleton;
#else
	return nullptr;
#endif
}

void UBounzelPhysicsLimitsDataAsset::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// Saves the layout version that PostLoad compares; the overload below does the same for
	// structured archives.
	Ar.UsingCustomVersion(FBounzelPhysicsCollisionLimitDataVersion::GUID);
}

void UBounzelPhysicsLimitsDataAsset::Serialize(FStructuredArchive::FRecord Record)
{
	Super::Serialize(Record);
	Record.GetUnderlyingArchive().UsingCustomVersion(FBounzelPhysicsCollisionLimitDataVersion::GUID);
}

void UBounzelPhysicsLimitsDataAsset::PostLoad()
{
	Super::PostLoad();
#if WITH_EDITORONLY_DATA
	using namespace BounzelPhysics::LimitsDataAsset;
	// Unversioned data gives -1 and goes through both upgrades, 0 goes through the second only,
	// and 1 through neither.
	const int32 Version = GetLinkerCustomVersion(FBounzelPhysicsCollisionLimitDataVersion::GUID);
	if (Version < FBounzelPhysicsCollisionLimitDataVersion::BoneReferences)
	{
		// Has to run before Sync, which reads DrivingBoneReference and ignores DrivingBoneName.
		ForEachRecordArray(*this, [](auto& Records)
		{
			for (FCollisionLimitDataBase& Record : Records)
			{
				Record.DrivingBoneReference = FBoneReference(Record.DrivingBoneName);
			}
		});
		UE_LOG(LogBounzelPhysics, Log, TEXT("Update : BoneName -> BoneReference (%s)"), *GetName());
	}
	if (Version < FBounzelPhysicsCollisionLimitDataVersion::CurrentLimitArrays)
	{
		// Must not run on data of version 1, whose limits are in the current arrays: Sync would
		// replace them with the contents of the old records.
		Sync();
		UE_LOG(LogBounzelPhysics, Log, TEXT("Update : Deprecate LimitData (%s)"), *GetName());
	}
	// These two steps run for current data as well, not just after an upgrade.
	StampLimitTypes();
	EnsureUniqueCollisionGuids();
#endif
}

#if WITH_EDITORONLY_DATA
void UBounzelPhysicsLimitsDataAsset::Sync()
{
	using namespace BounzelPhysics::LimitsDataAsset;
	ConvertRecords(SphericalLimits, SphericalLimitsData);
	ConvertRecords(CapsuleLimits, CapsuleLimitsData);
	ConvertRecords(BoxLimits, BoxLimitsData);
	ConvertRecords(PlanarLimits, PlanarLimitsData);
}

void UBounzelPhysicsLimitsDataAsset::EnsureUniqueCollisionGuids()
{
	// The first holder of a Guid keeps it; later holders are the copies.
	TSet<FGuid> Seen;
	// Seen is shared by the four passes, so a Guid is unique in the whole asset and not just in
	// its array. If two spheres and a capsule all hold A, the first sphere keeps A and the other
	// two get new Guids.
	BounzelPhysics::LimitsDataAsset::ForEachLimitArray(*this, [&Seen](auto& Limits)
	{
		for (FCollisionLimitBase& Limit : Limits)
		{
			// An unset Guid is replaced even at its first appearance, so limits without one do not
			// end up sharing it.
			if (!Limit.Guid.IsValid() || Seen.Contains(Limit.Guid))
			{
				Limit.Guid = FGuid::NewGuid();
			}
			Seen.Add(Limit.Guid);
		}
	});
}

void UBounzelPhysicsLimitsDataAsset::StampLimitTypes()
{
	// UpdateLimit reads a limit as the shape its Type names, so Type must never disagree with the element's real shape.
	BounzelPhysics::LimitsDataAsset::ForEachLimitArray(*this, [](auto& Limits)
	{
		using FLimit = typename std::decay_t<decltype(Limits)>::ElementType;
		// A default-constructed element tells the Type of its struct, so each limit struct has to
		// set Type when it is constructed.
		const ECollisionLimitType Shape = FLimit().Type;
		for (FLimit& Limit : Limits)
		{
			Limit.Type = Shape;
		}
	});
}
#endif

#if WITH_EDITOR
void UBounzelPhysicsLimitsDataAsset::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	using namespace BounzelPhysics::LimitsDataAsset;
	Super::PostEditChangeChainProperty(PropertyChangedEvent);

	// Without a member property the name matches none of the arrays; no element is marked, but the
	// steps at the end still run.
	FName Name = PropertyChangedEvent.MemberProperty ? PropertyChangedEvent.MemberProperty->GetFName() : NAME_None;
	const FEditPropertyChain::TDoubleLinkedListNode* const MemberNode =
		PropertyChangedEvent.PropertyChain.GetActiveMemberNode();
	// For a set value, the name is taken from the active member node of the property chain
	// instead.
	if (PropertyChangedEvent.ChangeType == EPropertyChangeType::ValueSet && MemberNode && MemberNode->GetValue())
	{
		Name = MemberNode->GetValue()->GetFName();
	}
	// The index is looked up under the array's own name. Setting the Radius of the third sphere
	// gives SphericalLimits and 2, so SphericalLimits[2] is marked.
	const int32 Index = PropertyChangedEvent.GetArrayIndex(Name.ToString());
	const EPropertyChangeType::Type ChangeType = PropertyChangedEvent.ChangeType;
	if (Name == GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, SphericalLimits))
	{
		MarkEditedElement(SphericalLimits, Index, ChangeType);
	}
	else if (Name == GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, CapsuleLimits))
	{
		MarkEditedElement(CapsuleLimits, Index, ChangeType);
	}
	else if (Name == GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, BoxLimits))
	{
		MarkEditedElement(BoxLimits, Index, ChangeType);
	}
	else if (Name == GET_MEMBER_NAME_CHECKED(UBounzelPhysicsLimitsDataAsset, PlanarLimits))
	{
		MarkEditedElement(PlanarLimits, Index, ChangeType);
	}
	StampLimitTypes();
	EnsureUniqueCollisionGuids();
	// Comes last, so that listeners find the types stamped and the Guids unique.
	OnLimitsEdited.Broadcast(PropertyChangedEvent);
}

void UBounzelPhysicsLimitsDataAsset::UpdateLimit(FCollisionLimitBase* Limit)
{
	using namespace BounzelPhysics::LimitsDataAsset;
	if (!Limit)
	{
		return;
	}
	// Type decides which array is searched and which type the limit is cast to; another value
	// copies nothing.
	switch (Limit->Type)
	{
	case ECollisionLimitType::Spherical:
		CopyLimitByGuid(SphericalLimits, *Limit);
		break;
	case ECollisionLimitType::Capsule:
		CopyLimitByGuid(CapsuleLimits, *Limit);
		break;
	case ECollisionLimitType::Box:
		CopyLimitByGuid(BoxLimits, *Limit);
		break;
	case ECollisionLimitType::Planar:
		CopyLimitByGuid(PlanarLimits, *Limit);
		break;
	default:
		break;
	}
	// Flags the asset as needing a save. Unlike a property edit, this path does not broadcast
	// OnLimitsEdited.
	MarkPackageDirty();
}
#endif
