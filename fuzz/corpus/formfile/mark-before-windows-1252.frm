","D"Nr0.",",eB""foreipt"first

sïnd,"fhrsy

sekond "
seko