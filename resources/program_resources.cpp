// The program's own resources; tessel_add_resources() adds their compiled block.
