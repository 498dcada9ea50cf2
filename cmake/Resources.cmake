# Resource compilation helpers; filled in with the resource compiler.
