// Placeholder translation unit for an area of the runtime that has no code yet.
