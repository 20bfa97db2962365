// The reflected structs of the math types: their members as properties, so they are saved, compared and shown by name.
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/NoExportTypes.h"

namespace
{
	// Differs from a plain base structure in that a builder must be passed and the struct is
	// marked as a BlueprintType.
	template <typename T>
	UScriptStruct* MakeMathStructure(const char* Name, void (*Build)(UScriptStruct*))
	{
		return UECodeGen_Private::ConstructUScriptStruct({"/Script/CoreUObject", Name, nullptr,
			UECodeGen_Private::MakeStructOps<T>(), STRUCT_Native, Build, {{"BlueprintType", "true"}}});
	}
}

// Registers one member under its C++ name: with FVector and X it adds a property "X" of the type
// of FVector::X at that member's offset. Type and offset follow the declaration by themselves, but
// renaming a member also renames the property, and with it the name under which values are saved.
// The macro expects a local variable called Builder and leaves the closing semicolon to its user.
#define UE_MATH_MEMBER(Type, Member) \
	Builder.Add<decltype(Type::Member)>(#Member, offsetof(Type, Member), CPF_Edit | CPF_BlueprintVisible, {})

// Defines Get for one type, with the struct built on the first call and shared afterwards. The
// member list is variadic because it may contain commas, and it is pasted into the lambda as
// statements. The lambda captures nothing, so it converts to the plain function pointer that
// MakeMathStructure takes. ThisType lets the lists name their members without repeating the type.
#define UE_IMPLEMENT_MATH_STRUCTURE(Type, Name, ...)                                                \
	UScriptStruct* TBaseStructure<Type>::Get()                                                      \
	{                                                                                               \
		static UScriptStruct* const Struct = MakeMathStructure<Type>(Name, [](UScriptStruct* Owner) \
		{                                                                                           \
			using ThisType = Type;                                                                  \
			UECodeGen_Private::FPropertyBuilder Builder(Owner);                                     \
			__VA_ARGS__                                                                             \
		});                                                                                         \
		return Struct;                                                                              \
	}

// The order of a list is the order in which properties are added; their offsets come from the
// members themselves. To reflect a further member, add it to its type's list, since a member left
// out gets no property.
UE_IMPLEMENT_MATH_STRUCTURE(FVector, "Vector", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);
	UE_MATH_MEMBER(ThisType, Z);)
UE_IMPLEMENT_MATH_STRUCTURE(FVector3f, "Vector3f", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);
	UE_MATH_MEMBER(ThisType, Z);)
UE_IMPLEMENT_MATH_STRUCTURE(FVector2D, "Vector2D", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);)
UE_IMPLEMENT_MATH_STRUCTURE(FVector4, "Vector4", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);
	UE_MATH_MEMBER(ThisType, Z); UE_MATH_MEMBER(ThisType, W);)
UE_IMPLEMENT_MATH_STRUCTURE(FRotator, "Rotator", UE_MATH_MEMBER(ThisType, Pitch); UE_MATH_MEMBER(ThisType, Yaw);
	UE_MATH_MEMBER(ThisType, Roll);)
UE_IMPLEMENT_MATH_STRUCTURE(FQuat, "Quat", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);
	UE_MATH_MEMBER(ThisType, Z); UE_MATH_MEMBER(ThisType, W);)
UE_IMPLEMENT_MATH_STRUCTURE(FTransform, "Transform", UE_MATH_MEMBER(ThisType, Rotation);
	UE_MATH_MEMBER(ThisType, Translation); UE_MATH_MEMBER(ThisType, Scale3D);)
UE_IMPLEMENT_MATH_STRUCTURE(FPlane, "Plane", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);
	UE_MATH_MEMBER(ThisType, Z); UE_MATH_MEMBER(ThisType, W);)
UE_IMPLEMENT_MATH_STRUCTURE(FBox, "Box", UE_MATH_MEMBER(ThisType, Min); UE_MATH_MEMBER(ThisType, Max);
	UE_MATH_MEMBER(ThisType, IsValid);)
UE_IMPLEMENT_MATH_STRUCTURE(FIntPoint, "IntPoint", UE_MATH_MEMBER(ThisType, X); UE_MATH_MEMBER(ThisType, Y);)
UE_IMPLEMENT_MATH_STRUCTURE(FFloatInterval, "FloatInterval", UE_MATH_MEMBER(ThisType, Min);
	UE_MATH_MEMBER(ThisType, Max);)
UE_IMPLEMENT_MATH_STRUCTURE(FLinearColor, "LinearColor", UE_MATH_MEMBER(ThisType, R); UE_MATH_MEMBER(ThisType, G);
	UE_MATH_MEMBER(ThisType, B); UE_MATH_MEMBER(ThisType, A);)
UE_IMPLEMENT_MATH_STRUCTURE(FColor, "Color", UE_MATH_MEMBER(ThisType, B); UE_MATH_MEMBER(ThisType, G);
	UE_MATH_MEMBER(ThisType, R); UE_MATH_MEMBER(ThisType, A);)
