// Placeholder until the helpers land.
