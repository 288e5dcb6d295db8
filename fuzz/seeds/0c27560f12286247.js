 	
 x 