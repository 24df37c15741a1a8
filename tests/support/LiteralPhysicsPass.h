#pragma once

class PhysicsManager;

// The physics step with its detection written as the plain pair loop over the
// whole body list: the reference that the shipped pass must match call for
// call and bit for bit, and the measure it is compared with.
void LiteralStep(PhysicsManager& physics, float dt);
