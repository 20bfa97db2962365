// The editor's registry of modes: each mode id names the factory that creates the mode when it is activated.
#pragma once

#include "CoreMinimal.h"
#include "Tools/Modes.h"

class FEdMode;
class FEditorModeTools;

/** Makes the modes of one id and describes them. */
struct IEditorModeFactory : public TSharedFromThis<IEditorModeFactory>
{
	virtual ~IEditorModeFactory() = default;

	virtual FEditorModeInfo GetModeInfo() const = 0;
	virtual TSharedRef<FEdMode> CreateMode() const = 0;
};

/** A factory that describes its mode with a mode info and creates it through a callback. */
struct UNREALED_API FEditorModeFactory : public IEditorModeFactory
{
	DECLARE_DELEGATE_RetVal(TSharedRef<FEdMode>, FFactoryCallback);

	FEditorModeFactory(const FEditorModeInfo& InModeInfo) : ModeInfo(InModeInfo) {}
	virtual ~FEditorModeFactory() override = default;

	virtual FEditorModeInfo GetModeInfo() const override { return ModeInfo; }
	virtual TSharedRef<FEdMode> CreateMode() const override { return FactoryCallback.Execute(); }

	FEditorModeInfo ModeInfo;
	FFactoryCallback FactoryCallback;
};

/** The modes the editor knows, by id. */
class UNREALED_API FEditorModeRegistry
{
public:
	typedef TMap<FEditorModeID, TSharedRef<IEditorModeFactory>> FactoryMap;

	static FEditorModeRegistry& Get();

	/** Registers a mode of class T (default-constructed at each activation) under ModeID. */
	template <class T>
	void RegisterMode(FEditorModeID ModeID, FText Name = FText(), FSlateIcon IconBrush = FSlateIcon(),
		bool bVisible = false, int32 PriorityOrder = MAX_int32)
	{
		TSharedRef<FEditorModeFactory> Factory =
			MakeShareable(new FEditorModeFactory(FEditorModeInfo(ModeID, Name, IconBrush, bVisible, PriorityOrder)));
		Factory->FactoryCallback = FEditorModeFactory::FFactoryCallback::CreateStatic(&CreateModeOfClass<T>);
		RegisterMode(ModeID, Factory);
	}
	void RegisterMode(FEditorModeID ModeID, TSharedRef<IEditorModeFactory> Factory);
	void UnregisterMode(FEditorModeID ModeID);

	/** A new mode of that id, owned by Owner; null when no factory is registered under it. */
	TSharedPtr<FEdMode> CreateMode(FEditorModeID ModeID, FEditorModeTools& Owner);

	const FactoryMap& GetFactoryMap() const { return ModeFactories; }

private:
	template <class T>
	static TSharedRef<FEdMode> CreateModeOfClass()
	{
		return MakeShareable(new T);
	}

	FactoryMap ModeFactories;
};
