#pragma once

// The eight plotter dialect generators. They fill the model editor's generator table
// (CGLCurveModel::SetPltGenerator); the program calls it at start-up (InstallProgramParts),
// before the first plotter text.
// A generator writes nothing, and leaves out as it was, when a coordinate does not fit the
// plotter's 32-bit numbers.
void RegisterPltGenerators();
