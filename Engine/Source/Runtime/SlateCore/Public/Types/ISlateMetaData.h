#pragma once

#include "CoreMinimal.h"

/**
 * Extra data attached to a widget. Types are told apart by name, so the same metadata type is recognised in every
 * module that uses it.
 */
class ISlateMetaData
{
public:
	virtual ~ISlateMetaData() = default;

	template <typename MetaDataType>
	bool IsOfType() const
	{
		return IsOfTypeImpl(MetaDataType::GetTypeId());
	}

protected:
	virtual bool IsOfTypeImpl(const FName& Type) const { return false; }
};

#define SLATE_METADATA_TYPE(TType, TBaseType)                        \
public:                                                              \
	static FName GetTypeId()                                         \
	{                                                                \
		return FName(TEXT(#TType));                                  \
	}                                                                \
                                                                     \
protected:                                                           \
	virtual bool IsOfTypeImpl(const FName& Type) const override      \
	{                                                                \
		return GetTypeId() == Type || TBaseType::IsOfTypeImpl(Type); \
	}                                                                \
                                                                     \
public:
