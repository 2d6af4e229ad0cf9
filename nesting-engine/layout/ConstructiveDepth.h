// How many leading positions of an order the constructive phase's beam fixes, by the number
// of instances in the phase.
#pragma once

int ConstructiveDepth(int instanceCount);
