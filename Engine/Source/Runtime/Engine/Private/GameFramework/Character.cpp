/*
 * Assembles a character from a capsule, a movement component and a skeletal mesh. The capsule is
 * both the root and the component that movement drives, so it has to be created before the other
 * two are linked to it.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"

ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCylinder"));
	// Radius 34 and half height 88, so 176 units tall.
	CapsuleComponent->SetCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionObjectType(ECC_Pawn);
	RootComponent = CapsuleComponent.Get();

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(TEXT("CharMoveComp"));
	CharacterMovement->UpdatedComponent = CapsuleComponent.Get();

	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("CharacterMesh0"));
	Mesh->SetupAttachment(CapsuleComponent);
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

FVector ACharacter::GetGravityDirection() const
{
	// Without a movement component, gravity points straight down.
	return CharacterMovement ? CharacterMovement->GetGravityDirection()
							 : UCharacterMovementComponent::DefaultGravityDirection;
}
