x = 1
) tail