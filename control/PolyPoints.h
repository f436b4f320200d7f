#pragma once
// The custom form property "PolyPoints": an outline's vertex count, angle, then every x and y.
class THotSpotShape;
class TReader;
class TWriter;

/** Writes Shape's vertices and angle as one list. */
void WritePolyPoints(TWriter& Writer, const THotSpotShape& Shape);
/** Reads the list into Shape; a malformed list is a reader error and leaves Shape alone. */
void ReadPolyPoints(TReader& Reader, THotSpotShape& Shape);
