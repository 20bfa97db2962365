/*
 * Builds on the pawn by holding three components in private pointers that other code reads through
 * getters. The movement component can be reached by its concrete type, or through the virtual that
 * APawn declares with a null default, so code that holds only an APawn can ask for it too.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "UObject/Object.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

/** A pawn with a capsule (its root), a skeletal mesh attached to it and a character movement component. */
UCLASS(Blueprintable)
class ENGINE_API ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter();

	USkeletalMeshComponent* GetMesh() const { return Mesh; }
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	virtual UPawnMovementComponent* GetMovementComponent() const override;

	// The movement component's gravity direction.
	FVector GetGravityDirection() const;

private:
	// AllowPrivateAccess is needed because the header tool rejects Blueprint access to a private
	// property. Read-only covers the pointer, not the properties of the component it points to.
	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<USkeletalMeshComponent> Mesh = nullptr;

	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UCharacterMovementComponent> CharacterMovement = nullptr;

	UPROPERTY(Category = Character, VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UCapsuleComponent> CapsuleComponent = nullptr;
};
