/*
 * Turns a widget declaration into one expression: arguments are gathered in an FArguments object
 * and handed to a new widget. The argument macros generate fields and the functions that fill
 * them, and those functions return the FArguments object so that calls can be chained. TSlateDecl
 * holds the widget and its required arguments, and its operator<<= runs the base construction
 * before the widget's own Construct. Since <<= binds more loosely than the dot, brackets and plus,
 * everything chained on its right is complete before construction starts.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Styling/ISlateStyle.h"
#include "Types/ISlateMetaData.h"
#include "Types/TagMetaData.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>

// clang-format off
/**
 * The declarative syntax:
 *
 *   SNew(SButton).Text(LOCTEXT("Go", "Go")).OnClicked(this, &SPanel::OnGoClicked)
 *   SAssignNew(Box, SVerticalBox) + SVerticalBox::Slot().AutoHeight()[ SNew(STextBlock) ]
 *
 * SNew creates the widget, the chained calls fill its FArguments, and operator<<= runs Construct with them.
 */

namespace UE::Slate::Private
{
	// A member function of a widget (or of anything else that hands out shared references) is bound weakly.
	template <typename DelegateType, typename UserClass, typename MethodType, typename... VarTypes>
	DelegateType BindMember(UserClass* InUserObject, MethodType InMethod, VarTypes&&... Vars)
	{
		// The choice is made at compile time by asking whether the class has AsShared(). CreateSP
		// needs an object that a shared pointer already owns, so a widget may bind itself in
		// Construct, which runs after MakeShared, but not in its own C++ constructor.
		if constexpr (requires(UserClass* Object) { Object->AsShared(); })
		{
			return DelegateType::CreateSP(InUserObject, InMethod, Forward<VarTypes>(Vars)...);
		}
		else
		{
			// Nothing tracks the object's lifetime on this path, so it must outlive the delegate
			// or the delegate must be unbound first.
			return DelegateType::CreateRaw(InUserObject, InMethod, Forward<VarTypes>(Vars)...);
		}
	}
}

// Casts back to the widget's own FArguments. Without it, a function inherited from
// TSlateBaseNamedArgs would return the base type, and in SNew(SButton).IsEnabled(false).Text(...)
// the call to Text would no longer compile.
#define SLATE_PRIVATE_ARGS_ME() static_cast<WidgetArgsType&>(*this)

// Generates the setters for an attribute but not its field, so it can also serve fields declared
// in a base struct. Extra arguments are taken by value and stored with the getter: Text(this,
// &SPanel::GetLabel, 3) calls GetLabel(3) at every read, using the 3 captured at declaration. A
// shared pointer goes through ToSharedRef(), so it must not be null. The _Raw form skips the weak
// binding even for shared objects, leaving their lifetime to the caller.
#define SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName) \
	WidgetArgsType& AttrName(TAttribute<AttrType> InAttribute) \
	{ \
		_##AttrName = MoveTemp(InAttribute); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& AttrName(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(::UE::Slate::Private::BindMember<typename TAttribute<AttrType>::FGetter>(InUserObject, InMethod, MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes> \
	WidgetArgsType& AttrName(const TSharedRef<UserClass, Mode>& InUserObject, MethodType InMethod, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateSP(InUserObject, InMethod, MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes> \
	WidgetArgsType& AttrName(const TSharedPtr<UserClass, Mode>& InUserObject, MethodType InMethod, VarTypes... Vars) \
	{ \
		return AttrName(InUserObject.ToSharedRef(), InMethod, MoveTemp(Vars)...); \
	} \
	template <typename FunctorType, typename... VarTypes> \
	WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateLambda(Forward<FunctorType>(InFunctor), MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& AttrName##_Raw(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateRaw(InUserObject, InMethod, MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename FuncType, typename... VarTypes> \
	WidgetArgsType& AttrName##_Static(FuncType InFunc, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateStatic(InFunc, MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	template <typename UserClass, typename MethodType, typename... VarTypes> \
	WidgetArgsType& AttrName##_UObject(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(TAttribute<AttrType>::FGetter::CreateUObject(InUserObject, InMethod, MoveTemp(Vars)...)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	}

/** An argument that is read once, in Construct. */
#define SLATE_ARGUMENT(ArgType, ArgName) \
	WidgetArgsType& ArgName(ArgType InArg) \
	{ \
		_##ArgName = InArg; \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	ArgType _##ArgName{};
// clang-format on

/** SLATE_ARGUMENT_DEFAULT(bool, bShowIcon) = true; */
#define SLATE_ARGUMENT_DEFAULT(ArgType, ArgName) \
	WidgetArgsType& ArgName(ArgType InArg)       \
	{                                            \
		_##ArgName = InArg;                      \
		return SLATE_PRIVATE_ARGS_ME();          \
	}                                            \
	ArgType _##ArgName

/** A widget style, given by pointer or by its name in a style set. */
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)                                       \
	WidgetArgsType& ArgName(const ArgType* InArg)                                    \
	{                                                                                \
		_##ArgName = InArg;                                                          \
		return SLATE_PRIVATE_ARGS_ME();                                              \
	}                                                                                \
	WidgetArgsType& ArgName(const ISlateStyle* InSlateStyle, const FName& StyleName) \
	{                                                                                \
		_##ArgName = &InSlateStyle->template GetWidgetStyle<ArgType>(StyleName);     \
		return SLATE_PRIVATE_ARGS_ME();                                              \
	}                                                                                \
	const ArgType* _##ArgName = nullptr;

/** An attribute: a value, or a getter that is called whenever the widget reads it. */
#define SLATE_ATTRIBUTE(AttrType, AttrName)              \
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName;

/** An event: a delegate given whole, or made from a member function, a lambda or a static function. */
#define SLATE_EVENT(DelegateName, EventName)                                                                          \
	WidgetArgsType& EventName(const DelegateName& InDelegate)                                                         \
	{                                                                                                                 \
		_##EventName = InDelegate;                                                                                    \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                          \
	WidgetArgsType& EventName(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars)                         \
	{                                                                                                                 \
		_##EventName = ::UE::Slate::Private::BindMember<DelegateName>(InUserObject, InMethod, MoveTemp(Vars)...);     \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                            \
	WidgetArgsType& EventName(const TSharedRef<UserClass, Mode>& InUserObject, MethodType InMethod, VarTypes... Vars) \
	{                                                                                                                 \
		_##EventName = DelegateName::CreateSP(InUserObject, InMethod, MoveTemp(Vars)...);                             \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                            \
	WidgetArgsType& EventName(const TSharedPtr<UserClass, Mode>& InUserObject, MethodType InMethod, VarTypes... Vars) \
	{                                                                                                                 \
		return EventName(InUserObject.ToSharedRef(), InMethod, MoveTemp(Vars)...);                                    \
	}                                                                                                                 \
	template <typename FunctorType, typename... VarTypes>                                                             \
	WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars)                                     \
	{                                                                                                                 \
		_##EventName = DelegateName::CreateLambda(Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);                \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                          \
	WidgetArgsType& EventName##_Raw(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars)                   \
	{                                                                                                                 \
		_##EventName = DelegateName::CreateRaw(InUserObject, InMethod, MoveTemp(Vars)...);                            \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename FuncType, typename... VarTypes>                                                                \
	WidgetArgsType& EventName##_Static(FuncType InFunc, VarTypes... Vars)                                             \
	{                                                                                                                 \
		_##EventName = DelegateName::CreateStatic(InFunc, MoveTemp(Vars)...);                                         \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                          \
	WidgetArgsType& EventName##_UObject(UserClass* InUserObject, MethodType InMethod, VarTypes... Vars)               \
	{                                                                                                                 \
		_##EventName = DelegateName::CreateUObject(InUserObject, InMethod, MoveTemp(Vars)...);                        \
		return SLATE_PRIVATE_ARGS_ME();                                                                               \
	}                                                                                                                 \
	DelegateName _##EventName;

/** The content of a named slot of a widget's arguments. */
struct TAlwaysValidWidget
{
	// Starts as the null widget, so Construct can place the content of a slot that was left out
	// without checking for null.
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

// clang-format off
/** What SLATE_NAMED_SLOT's function returns: Content()[ SNew(...) ]. */
template <typename DeclarationType>
struct NamedSlotProperty
{
	// Keeps references to the arguments and to the slot inside them, so this helper must be used
	// while that FArguments object is alive, normally within the same declaration.
	NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& InSlotContent) : OwnerDeclaration(InOwnerDeclaration), SlotContent(InSlotContent) {}

	// Filling the same slot twice keeps the last child. Returning the owner lets the chain go on
	// after the brackets, as in .Content()[ ... ].IsEnabled(false).
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}

	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};
// clang-format on

#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                    \
	NamedSlotProperty<DeclarationType> SlotName()                      \
	{                                                                  \
		return NamedSlotProperty<DeclarationType>(*this, _##SlotName); \
	}                                                                  \
	TAlwaysValidWidget _##SlotName;

// clang-format off
/** The slot filled by SNew(SBorder)[ ... ]. */
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName) \
	SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return static_cast<DeclarationType&>(*this); \
	}

/** The slots of a panel: SNew(SVerticalBox) + SVerticalBox::Slot()[ ... ]. */
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName) \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments& SlotToAdd) \
	{ \
		_##SlotName.Add(SlotToAdd); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments&& SlotToAdd) \
	{ \
		_##SlotName.Add(MoveTemp(SlotToAdd)); \
		return SLATE_PRIVATE_ARGS_ME(); \
	} \
	TArray<typename SlotType::FSlotArguments> _##SlotName;
// clang-format on

/** The arguments every widget takes. */
struct FSlateBaseNamedArgs
{
	// Unlike the two attributes below, this one gets no value here, so a widget can tell that no
	// tooltip was given.
	TAttribute<FText> _ToolTipText;
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	// Entries keep the order in which they were declared. The array is filled by Tag and
	// AddMetaData and has no underscore, unlike the fields behind the macros.
	TArray<TSharedRef<ISlateMetaData>> MetaData;
};

// The widget's FArguments passes itself as the template parameter, so functions written once here
// can return the derived type. FArguments is still incomplete at that point, which is fine because
// it is used only as a reference in signatures and cast inside function bodies.
template <typename InWidgetArgsType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	// Has to come before the macros below, since their return types use this name.
	typedef InWidgetArgsType WidgetArgsType;

	// Uses the form that makes functions alone, because the fields and their defaults already sit
	// in FSlateBaseNamedArgs. SLATE_ATTRIBUTE here would declare second fields that hide them.
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(FText, ToolTipText)
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(EVisibility, Visibility)
	SLATE_PRIVATE_ATTRIBUTE_FUNCTION(bool, IsEnabled)

	WidgetArgsType& Tag(FName InTag)
	{
		// Appends rather than replaces, so two Tag calls leave two tag entries in the array.
		MetaData.Add(MakeShared<FTagMetaData>(InTag));
		return SLATE_PRIVATE_ARGS_ME();
	}

	// Takes metadata that already exists and shares it with the caller. The type is deduced from
	// the reference, so no template argument is written.
	template <typename MetaDataType>
	WidgetArgsType& AddMetaData(const TSharedRef<MetaDataType>& InMetaData)
	{
		MetaData.Add(InMetaData);
		return SLATE_PRIVATE_ARGS_ME();
	}

	// Builds the metadata in place. MetaDataType cannot be deduced from the arguments, so it has
	// to be named: AddMetaData<FTagMetaData>(Name) forwards Name to the constructor.
	template <typename MetaDataType, typename... ArgTypes>
	WidgetArgsType& AddMetaData(ArgTypes&&... Args)
	{
		MetaData.Add(MakeShared<MetaDataType>(Forward<ArgTypes>(Args)...));
		return SLATE_PRIVATE_ARGS_ME();
	}
};

// Ends with the constructor's name and empty parameter list, so the text after the macro must
// supply an optional initialiser list and a body, such as : _Size(4) {} for an argument called
// Size. Further argument macros follow that body. WidgetArgsType is declared again although the
// base has it, because in a widget that is itself a template the base depends on the template
// parameter and its typedef would not be found by plain name.
#define SLATE_BEGIN_ARGS(InWidgetType)                         \
public:                                                        \
	struct FArguments : public TSlateBaseNamedArgs<FArguments> \
	{                                                          \
		typedef FArguments WidgetArgsType;                     \
		typedef InWidgetType WidgetType;                       \
		FArguments()

#define SLATE_USER_ARGS(InWidgetType) SLATE_BEGIN_ARGS(InWidgetType)

// Closes the struct opened by SLATE_BEGIN_ARGS. That macro began with public:, so members declared
// after this point are public until another access specifier appears.
#define SLATE_END_ARGS() \
	}                    \
	;

namespace RequiredArgs
{
	// Stores decayed copies, so the tuple does not refer to the caller's variables: an lvalue
	// shared reference and the literal 3 become a tuple of a shared reference and an int, and a
	// string literal becomes a pointer. To hand over an object that cannot be copied, move it in.
	// With no arguments the result is an empty tuple.
	template <typename... ArgTypes>
	std::tuple<std::decay_t<ArgTypes>...> MakeRequiredArgs(ArgTypes&&... Args)
	{
		return std::tuple<std::decay_t<ArgTypes>...>(Forward<ArgTypes>(Args)...);
	}
}

/** A widget being declared: created first, constructed once its arguments are complete. */
template <typename WidgetType, typename RequiredArgsTuple>
class TSlateDecl
{
public:
	// MakeShared is given no arguments, so the widget type needs a default constructor; required
	// arguments go to Construct instead. The tuple parameter is an rvalue reference, not a
	// forwarding one, because its type belongs to the class template.
	TSlateDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsTuple&& InRequiredArgs)
		: Widget(MakeShared<WidgetType>()), RequiredArgsPayload(MoveTemp(InRequiredArgs))
	{
		// Records the type name and the place of the declaring macro before Construct runs, so the
		// information is already there if construction fails.
		Widget->SetDebugInfo(InType, InFile, OnLine);
	}

	// Assigns the caller's variable before operator<<= runs, so code called from Construct can
	// already use it. The arguments are a different matter: the right side of <<= is evaluated
	// first, so a nested child that copies the variable by value still gets the old one. Capture
	// it by reference, or read it later, when the variable is a member.
	template <typename ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	// A shared reference has no empty state, so the caller's variable must already refer to some
	// widget, which this assignment releases.
	template <typename ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	// A weak pointer does not keep the widget alive. The shared reference returned by the
	// declaration must be stored or given to a parent, or the widget is destroyed at the end of
	// the statement.
	template <typename ExposeAsWidgetType>
	TSlateDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	// Callable on a temporary alone, which suits a declaration that is used once. The arguments
	// arrive by const reference, so a temporary FArguments lasts until the full expression ends,
	// and Construct must copy whatever it wants to keep.
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// Passes the arguments to the base construction first, so this step is finished by the
		// time the widget's own Construct builds on it.
		Widget->SWidgetConstruct(InArgs);
		// Unpacks the tuple behind the arguments: SNew(SPanel, Owner, 3) ends in Construct(InArgs,
		// Owner, 3), and an empty tuple gives Construct(InArgs). The stored values are passed as
		// lvalues, so Construct can take them by value or by lvalue reference, but a parameter
		// that is an rvalue reference will not bind.
		std::apply([this, &InArgs](auto&... Args) { Widget->Construct(InArgs, Args...); }, RequiredArgsPayload);
		return Widget;
	}

private:
	TSharedRef<WidgetType> Widget;
	// Holds the decayed copies between the macro call and Construct, and is destroyed with the
	// declaration, so a reference to one of these values must not be kept by the widget.
	RequiredArgsTuple RequiredArgsPayload;
};

// WidgetType is named by the macros and the tuple type is deduced. The tuple must be a temporary,
// as MakeRequiredArgs returns; a named one would make the deduced type a reference.
template <typename WidgetType, typename RequiredArgsTuple>
TSlateDecl<WidgetType, RequiredArgsTuple> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine,
	RequiredArgsTuple&& InRequiredArgs)
{
	return TSlateDecl<WidgetType, RequiredArgsTuple>(InType, InFile, OnLine, MoveTemp(InRequiredArgs));
}

// Stops right after FArguments(), so whatever follows the macro call applies to the arguments and
// not to the widget. The expression's value is the shared reference returned by operator<<=. A
// widget type containing a comma, such as a template with two parameters, would be split by the
// preprocessor and needs an alias.
#define SNew(WidgetType, ...)                                                                               \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= \
		typename WidgetType::FArguments()

// ExposeAs may be a shared pointer, a shared reference or a weak pointer, and may be of a base
// type of the widget, since Expose relies on ordinary pointer conversion.
#define SAssignNew(ExposeAs, WidgetType, ...)                                                           \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) \
		.Expose(ExposeAs) <<= typename WidgetType::FArguments()

// Takes arguments prepared beforehand, which must be of this widget's FArguments type. Calls
// chained after the macro act on InArgs itself, so when it is a named variable, the changes remain
// in it after the widget is built.
#define SArgumentNew(InArgs, WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= InArgs
