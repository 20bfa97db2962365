#include "BounzelPhysicsConsoleVariables.h"

TAutoConsoleVariable<bool> CVarBounzelPhysicsDebug(
	TEXT("a.AnimNode.BounzelPhysics.Debug"),
	false,
	TEXT("BounzelPhysics の可視化デバッグを有効にする / Turn on visualization debugging for BounzelPhysics"));

TAutoConsoleVariable<float> CVarBounzelPhysicsDebugDrawThickness(
	TEXT("a.AnimNode.BounzelPhysics.DebugDrawThickness"),
	1.0f,
	TEXT("BounzelPhysics のデバッグ描画の線の太さを上書きする（0 以下は呼び出しごとの太さを使う） / Override debug draw thickness used by BounzelPhysics (<=0 uses per-call thickness)."));

TAutoConsoleVariable<bool> CVarBounzelPhysicsEnable(
	TEXT("a.AnimNode.BounzelPhysics.Enable"),
	true,
	TEXT("BounzelPhysics の有効/無効 / Enable/Disable BounzelPhysics"));

TAutoConsoleVariable<bool> CVarBounzelPhysicsUseBoneContainerRefSkeletonWhenInit(
	TEXT("a.AnimNode.BounzelPhysics.UseBoneContainerRefSkeletonWhenInit"),
	true,
	TEXT("InitModifyBones の RefSkeleton の扱いを以前の実装に戻すフラグ / flag to revert the behavior of RefSkeleton in InitModifyBones to its previous implementation."));
